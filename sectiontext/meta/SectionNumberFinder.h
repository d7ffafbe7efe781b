#pragma once
// Finding the section numbers a section's text cites ("Section 09 91 23",
// "[07 92 00 - Joint Sealants]", "01234"), with the brackets around them and
// the title written after them. Positions are 1-based offsets in the text.
#include <string>
#include <string_view>

namespace tamrin {

// What surrounds a section number.
enum SectionBracketState : int {
    BracketNone = 0,
    BracketBeforeWord = 1,       // '[' before the word "section" before the number
    BracketBeforeWordClosed = 2, // the same with ']' after the number, then a '-'
    BracketClosedNoDash = 3,     // the same without a '-' after the ']'
    BracketBefore = 4,           // '[' directly before the number
    BracketAround = 5,           // the same with ']' after the number
    BracketAfter = 7,            // '[' after the number (and its optional '-')
};

struct SectionNumberReference {
    int bracketState = BracketNone;
    bool sectionWord = false; // "section" (any case) stands before the number
    int formCode = 0;         // 1 five characters, 3 eight, 4 eleven, 5 fourteen
    int position = 0;
    int length = 0;
    int titlePosition = 0;
    int titleLength = 0; // at most 140
};

inline constexpr int kMaxReferenceTitle = 140;

// The next section number at or after start, before end (0: the end of the
// text); 0 when there is none. end is set to where the scan stopped, the
// start of the next call. title, when given, receives the title written after
// the number ("<br>" as a blank).
int findSectionNumberReference(std::string_view text, std::string* title, int start, int& end,
                               SectionNumberReference& result);

// Length and form code of a section number that begins at offset at (0 when
// none stands there), judged by what follows it as well.
int readSectionNumber(std::string_view text, std::size_t at, int& formCode);

} // namespace tamrin
