#pragma once
// An exporter that writes the characters as they are and records every call
// of the framework's virtual operations, in order, as one trace line each.
// Runs of character translations are kept as one line, and attribute changes
// only when the attribute changes, so that traces stay readable. It runs the
// direct export as well as the meta-list emission, whose emitters it records too.
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/util/ExportStrings.h"

#include <string>
#include <vector>

namespace tamrin {

class TraceExport : public DocExportMetaEmission {
public:
    TraceExport(int formatKind, int outputOptions = 0);

    // The trace and the output lines as one text, for the tool and for tests.
    std::string report() const;

    std::vector<std::string> trace;

    void emitText(std::string& out, std::string_view attributes, RixDataLinePair* extra) override;
    int appendLine(std::string& out) override;
    void beginDocument() override;
    void endDocument() override;
    void pageSetup() override;
    std::string trailerText() override;
    int emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes) override;
    void headerLine(std::string& text, int hasAttributes) override;
    int trailingSpace(std::string& out) override;
    void beforeFooter() override;
    void afterFooter() override;
    void blankLine() override;
    void layoutSwitch(int layout) override;
    void beginElement(int code, int first) override;
    void endOfSection(std::string& out) override;
    std::string translateChar(unsigned char character) override;
    unsigned char changeAttributes(std::string& out, unsigned char previous, unsigned char next, int flush) override;
    void beginMark(std::string& out, int markCode) override;
    void beginElementText(std::string& out, unsigned char attribute, int code) override;
    unsigned char endElementText(std::string& out, unsigned char attribute) override;
    int endMark(std::string& out, int markCode) override;
    void beginChangeMark() override;
    void endChangeMark() override;
    void finishLineText(std::string& out) override;
    void attributesChanged(std::string& out, unsigned char attribute) override;
    void lineBreakHook(std::string& out, int lineNumber) override;
    void indent(std::string& out, int width) override;
    void softBreak(std::string& out) override;
    void hardBreak(std::string& out) override;
    void lineBreak(std::string& out) override;
    void partHeadingHook(std::string& out) override;
    void partTitleFormat(std::string& out) override;
    void endParagraph() override;
    void blankParagraph(int code) override;
    void numberText(int pageNumber, std::string& out) override;
    std::string anchorTemplate() override;
    int finishText(std::string& out) override;
    void beginLink(std::string& out, const LinkSpan& span) override;
    void endLink(std::string& out, const LinkSpan& span) override;

    void emitHeader(int raw) override;
    void emitPart(int raw) override;
    void emitTitle(int raw) override;
    void emitParagraph(int raw, int recordType, int word1, int word2) override;
    void emitTableLine(int code, int raw) override;

private:
    void record(std::string entry);
    bool inCharacters_ = false;
};

} // namespace tamrin
