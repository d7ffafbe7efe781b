#pragma once
// Turns a word-processor document into the meta list of a section: its page
// header becomes the section's header (with a marker line), and its body
// paragraphs become PART headings, article titles, numbered paragraphs, spec
// notes, plain text and blank lines, built through the meta-list builder so
// that the list is the one a stored section would give.
#include "sectiontext/meta/DocExportMeta.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class DocImprt;

class WordImportMeta : public DocExportMeta {
public:
    // A paragraph buffer of this size holds at most this size - 1 bytes of
    // text, leaving room for the terminator.
    static constexpr std::size_t kParagraphBuffer = 4096;
    static constexpr std::size_t kMaxHeaderChars = 160;
    static constexpr int kMaxHeaderSlots = 10;

    // formatKind and french come from the project; headerLayoutType is 1 or 2
    // (2 when the project's header style is above 1). The document reader
    // belongs to the caller. The meta list is made here and stays this
    // object's until taken.
    WordImportMeta(int formatKind, bool french, int headerLayoutType, std::string path, DocImprt& document);

    // 0 when the document became a meta list; a negative error, after a box,
    // when it could not be read (the list is then left empty).
    int importDocument();
    // Reads the document's page header and writes the header record.
    void analyseImportHeader();
    // The next body paragraph in the OEM code page with its level byte;
    // false at the end of the body.
    bool readBodyParagraph(std::string& text, std::uint8_t& level);
    void emitArticleTitle();
    void emitParagraph(int level, bool afterTitle, bool& previousNote);
    void emitBlankLines(int count);

    // The section number text the header gave (empty without one).
    const std::string& sectionNumber() const { return sectionNumber_; }
    // The number and title (OEM bytes) of the document's own page header;
    // empty without one.
    const std::string& headingNumber() const { return headingNumber_; }
    const std::string& sectionTitle() const { return sectionTitle_; }
    bool french() const { return (stateFlag & 0xFF) == 1; }

private:
    // What the classification of a body paragraph needs of the ones before.
    struct BodyState {
        bool first = true;
        bool afterTitle = false;
        bool previousNote = false;
        bool previousPlain = false;
        int partDigit = -1; // -1 before the first PART heading
        long lastArticle = 0;
    };
    void importParagraph(const std::string& text, std::uint8_t level, BodyState& state);
    std::vector<std::string> collectHeaderLines();
    void writeHeaderRecords(const std::vector<std::string>& lines);
    void emitPartHeading(std::string_view text);
    void keepTitleTextRightOfNumber();
    void emitUncertainLevelNote(std::string_view text);
    void emitPlainText(std::string_view text, bool previousPlain);
    void setCurrentLine(unsigned char kind, std::string_view text, int indent = 0);

    int headerLayoutType_;
    std::string path_;
    DocImprt& document_;
    std::string sectionNumber_;
    std::string headingNumber_;
    std::string sectionTitle_;
};

// The text without blanks and full stops ("01 11 00" -> "011100").
std::string stripBlanksAndStops(std::string_view text);

} // namespace tamrin
