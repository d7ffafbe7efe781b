/*
 * Reuses the HTML exporter's walk over a section but replaces its output operations, so that text
 * passes through as bare characters. Many overrides are empty on purpose: removing one would bring
 * the HTMLExport version back into the plain report. Those that return a value or set layoutState
 * still do so, because callers go on working with the result.
 */
#pragma once
// The plain-text project reports: the report operations of the HTML reports
// written as plain ANSI lines, each starting with a line feed, and no markup
// at all from the emission operations.
#include "sectiontext/export/HTMLExport.h"

namespace tamrin {

class TextExport : public HTMLExport {
public:
    explicit TextExport(int reportKind = 0) : HTMLExport(reportKind) {}

    void beginDocument() override {}
    // Resets the state without closing any layout, since none was written.
    void endDocument() override { layoutState = -1; }
    std::string trailerText() override { return {}; }
    // Only notes the layout; no table or cell markup goes out.
    void layoutSwitch(int layout) override { layoutState = layout; }
    void beginElement(int code, int first) override;
    // Bytes stay as they are, so a "<" is not escaped. The three character operations must agree
    // on this, or the text would depend on which of them a caller uses.
    std::string translateChar(unsigned char character) override { return std::string(1, static_cast<char>(character)); }
    void appendChar(std::string& out, unsigned char character) override { out += static_cast<char>(character); }
    void appendChars(std::string& out, std::string_view text) override { out += text; }
    // Reports the new attribute as taken over although nothing is written for it.
    unsigned char changeAttributes(std::string&, unsigned char, unsigned char next, int) override { return next; }
    void beginMark(std::string&, int) override {}
    int endMark(std::string&, int markCode) override;
    void beginChangeMark() override {}
    void endChangeMark() override {}
    void indent(std::string& out, int width) override;
    void softBreak(std::string&) override {}
    void hardBreak(std::string&) override {}
    void beginLink(std::string&, const LinkSpan&) override {}
    void endLink(std::string&, const LinkSpan&) override {}

    void reportBanner(std::string_view, std::string_view) override {}
    void reportSectionHeading(std::string_view number, std::string_view title, std::uint32_t highlight) override;
    void reportBlankLines(int n) override;
    void reportRule(int flag) override;
    void reportResourceText(int stringId) override;
    void reportSeparator() override {}
    void reportOccurrenceCount(int stringId, int count, std::string_view text, std::string_view text2) override;
    void reportNoOccurrences(const std::string*) override {}
    void reportGreySeparator() override {}
    void reportOccurrence(std::string_view label, std::string_view oemLineText, std::string_view oemNoteText,
                          const std::vector<std::uint32_t>& hits, bool replaceButton) override;
};

} // namespace tamrin
