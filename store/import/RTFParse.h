#pragma once
// A small RTF reader for imported documents: it passes over the font, colour,
// style and information tables and collects the text of the document's first
// page-header group as lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class RTFParse {
public:
    RTFParse(std::string_view rtf, std::size_t lineCapacity);

    // Scans the whole text; keepTabs leaves "\tab" in the header's text.
    void parseDocument(bool keepTabs);
    // The paragraph ends counted in the header, and the lines collected
    // (at most the capacity).
    int lineCount() const { return lineCount_; }
    const std::vector<std::string>& lines() const { return lines_; }

    // A tab stop of the header's paragraphs, in twips from the left margin;
    // right says the text after the tab ends at the stop.
    struct TabStop {
        int twips = 0;
        bool right = false;
    };
    // The stops in force at the header's first tab (none when it has no tab).
    const std::vector<TabStop>& tabStops() const { return tabStops_; }

    enum class Token { GroupStart, GroupEnd, Tab, Underline, NonBreakingBlank, HexChar, ParagraphReset, ParagraphEnd,
                       Ignorable, ControlWord, Semicolon, LineEnd, End, Text };

private:
    Token next(std::string& text);
    bool skipGroup(const char* who);
    bool readHeader(bool collect, bool keepTabs, int& paragraphs);
    bool readHeaderGroup(bool collect, bool keepTabs, int& paragraphs, bool ignore);
    void append(int line, std::string_view piece);
    void readTabStop(std::string_view word);

    std::string_view rtf_;
    std::size_t at_ = 0;
    std::size_t capacity_;
    int lineCount_ = 0;
    std::vector<std::string> lines_;
    std::vector<TabStop> stops_;
    bool rightStop_ = false;
    std::vector<TabStop> tabStops_;
};

} // namespace tamrin
