#pragma once
// The HTML page of a section for the section viewer (header as preformatted
// text, body as a table layout, attributes, marks, links and compare changes
// as markup), and the sink of the HTML search reports. Every piece of text
// that reaches the page is escaped; the page is UTF-8 and says so.
#include "platform/CommandIds.h"
#include "sectiontext/meta/DocExportMetaEmission.h"
#include "sectiontext/meta/StandardLinkMarkup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class HTMLExport : public DocExportMetaEmission {
public:
    // The report kind whose page head carries the highlight classes.
    static constexpr int kFindReport = cmdid::FindSelectedBoth;

    // A section page over list (borrowed). Standard links point into the
    // store only when the address setting is an https URL; otherwise they are marks.
    explicit HTMLExport(MyMetaList& list, std::string_view storeAddressSetting = {}, bool newWindow = false);
    // A report sink of the given kind, with its output made at once.
    explicit HTMLExport(int reportKind);

    // The HTML text of one byte of stored (OEM) text.
    static const std::string& htmlOfByte(unsigned char byte);

    void beginDocument() override;
    void endDocument() override;
    std::string trailerText() override;
    void layoutSwitch(int layout) override;
    void beginElement(int code, int first) override;
    void closeElement(int markCode) override;
    std::string translateChar(unsigned char character) override;
    void appendChar(std::string& out, unsigned char character) override;
    void appendChars(std::string& out, std::string_view text) override;
    std::size_t appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops) override;
    unsigned char changeAttributes(std::string& out, unsigned char previous, unsigned char next, int flush) override;
    void beginMark(std::string& out, int markCode) override;
    void beginElementText(std::string& out, unsigned char attribute, int code) override;
    unsigned char endElementText(std::string& out, unsigned char attribute) override;
    int endMark(std::string& out, int markCode) override;
    void beginChangeMark() override;
    void endChangeMark() override;
    void attributesChanged(std::string& out, unsigned char attribute) override;
    void lineBreakHook(std::string&, int) override { suppressNextLine = 1; }
    void indent(std::string& out, int width) override;
    void softBreak(std::string& out) override { out += "<br>"; }
    void hardBreak(std::string& out) override { out += "<br>"; }
    void partHeadingHook(std::string&) override { suppressNextLine = 1; }
    void numberText(int number, std::string& out) override { out += std::to_string(number); }
    void beginLink(std::string& out, const LinkSpan& span) override;
    void endLink(std::string& out, const LinkSpan& span) override;
    int nextDisplayLine() override;

    // Report operations. Texts are ANSI unless named OEM; a hit packs its
    // 1-based start (bits 0-15), length (16-23) and kind (24-31).
    virtual void appendOutputOf(const HTMLExport& other);
    virtual void reportBanner(std::string_view title, std::string_view second);
    virtual void reportSectionHeading(std::string_view number, std::string_view title, std::uint32_t highlight);
    virtual void reportBlankLines(int n);
    virtual void reportRule(int) {}
    virtual void reportResourceText(int stringId);
    virtual void reportSeparator();
    virtual void reportOccurrenceCount(int stringId, int count, std::string_view text, std::string_view text2);
    virtual void reportNoOccurrences(const std::string* text);
    virtual void reportGreySeparator();
    virtual void reportOccurrence(std::string_view label, std::string_view oemLineText, std::string_view oemNoteText,
                                  const std::vector<std::uint32_t>& hits, bool replaceButton);

    // Nesting of element texts beyond the stack's depth that was not saved.
    int unsavedAttributes = 0;
    // Set while the page's layout table is open.
    bool tableOpen = false;

protected:
    // A page written into outputText gets its lines built there.
    std::string* lineTarget() override { return outputText && !currentStrings && !padMode() ? outputText : nullptr; }
    void add(std::string_view line);
    // A fixed line that is not empty, followed by its newline: where the page
    // is written as text it goes in as it is, in one piece.
    void addLine(std::string_view lineAndNewline);
    // A group of fixed lines, none of them empty: where only the output
    // list takes them, their bytes are copied in one go.
    void add(const LineList& lines);
    // An ANSI text for the page: UTF-8, escaped.
    static std::string pageText(std::string_view ansi);
    // An OEM line of report text with its hits marked: joins and empty
    // values dropped, hard spaces kept, every piece escaped.
    static std::string markedLine(std::string_view oem, const std::vector<std::uint32_t>& hits, bool marks);
    static void appendMarkedLine(std::string& out, std::string_view oem, const std::vector<std::uint32_t>& hits,
                                 bool marks);

private:
    // Constant lines of the page layout, each ended by a newline, counted as
    // the program is compiled.
    struct LayoutLines {
        std::string_view text;
        int count = 0;
        consteval LayoutLines(const char* lines) : text(lines)
        {
            for (const char c : text) count += c == '\n' ? 1 : 0;
        }
    };
    void layoutStep(int code, LayoutLines lines);
    void closeTable(int code);

    StandardLinkMarkup links_;
    std::string addLine_; // a line built to be handed over, kept for its room
    std::string reportLine_; // a report line being put together
};

} // namespace tamrin
