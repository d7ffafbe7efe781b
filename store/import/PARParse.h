#pragma once
// Cuts the plain text of an imported word-processor document into paragraphs
// and guesses each one's level in a section's structure from the numbering
// it recognises: PART headings, articles "n.n", sub-paragraphs ".n", spec
// notes and plain text. Where the numbering is ambiguous a warning paragraph
// is put in after the paragraph.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct ImportParagraph {
    std::uint8_t level = 0; // 0-11, 15 a warning
    std::string text;       // tabs as blanks, no trailing blanks
};

// One batch of paragraphs, handed out in order.
struct ParagraphTable {
    static constexpr std::size_t kCapacity = 120;
    std::vector<ImportParagraph> entries;
    std::size_t handedOut = 0;
    std::size_t remaining() const { return entries.size() - handedOut; }
};

class PARParse {
public:
    static constexpr std::uint8_t kWarningLevel = 15;
    static constexpr std::uint8_t kEndOfText = 255;
    static constexpr int kMaxDepth = 12;

    // text: lines ended by CR LF (or LF). divisionFlag: a section of division
    // 00 or 01, whose articles may be numbered "n". french: the warning's language.
    PARParse(std::string_view text, bool divisionFlag, bool french);

    // A note paragraph's text starts after its word and colon; with this set
    // it keeps "SPEC NOTE:" (or its French word) in front, so that a reader of
    // the text still sees a note.
    void keepNoteWords(bool keep) { keepNoteWords_ = keep; }

    // The next batch; 0 when the text is used up, else 1.
    int fillTable(ParagraphTable& table);
    // The next paragraph and its level byte (kEndOfText at the end); the
    // internal block-end (0x10) and uncertain (0x20) flags may be set.
    std::uint8_t nextParagraph(std::string& text);

    int depth() const { return depth_; }
    int number(int depth) const { return numbers_[static_cast<std::size_t>(depth)]; }

    static constexpr std::uint8_t kBlockEnd = 0x10;
    static constexpr std::uint8_t kUncertain = 0x20;

private:
    enum class Kind { Part, Article, SubParagraph, Note, Empty, Plain };
    struct Start {
        Kind kind = Kind::Plain;
        std::size_t textAt = 0; // where the paragraph's own text starts (for a note, after the colon)
        int first = 0, second = 0;
    };

    Start classifyLineStart(std::string_view line, bool atLineStart) const;
    std::optional<Start> marker(std::string_view line, std::size_t at) const;
    std::size_t paragraphEnd(std::string_view line, const Start& start, std::size_t at) const;
    std::uint8_t applyNumbering(const Start& start);
    bool endsBlock(std::string_view nextLine) const;
    std::uint8_t levelOfDepth() const;
    bool nextLine(std::string_view& line) const;

    std::string_view text_;
    std::size_t lineStart_ = 0;  // start of the current line
    std::size_t position_ = 0;   // offset in the current line where the next paragraph starts
    bool inLine_ = false;
    int depth_ = 0;
    std::array<int, 14> numbers_{};
    bool divisionFlag_;
    bool french_;
    bool keepNoteWords_ = false;
    std::optional<std::pair<std::uint8_t, std::string>> pending_; // a paragraph kept for the next batch
    int pendingDepth_ = 0;
    std::array<int, kMaxDepth + 1> uncertainAt_{};
};

} // namespace tamrin
