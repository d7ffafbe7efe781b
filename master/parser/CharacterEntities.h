#pragma once
// Character entities of the masters (`&eacute;`-style references to bytes of
// the OEM code page) and the text helpers built on them.
#include <string>
#include <string_view>

namespace tamrin {

class ParserLog;

struct CharacterEntity {
    const char* name; // at most 6 characters
    unsigned char byte;
};

// The 168 rows in table order; where a name repeats the first row wins.
std::string_view entityTableText(); // the "[name  ]" fields, 8 characters a row
const CharacterEntity& entityRow(int index);
constexpr int kEntityCount = 168;

// The row of a reference name (first 6 characters, case-sensitive), or -1.
int findEntity(std::string_view name);

// Length of the entity reference that starts at text[pos] ('&' name ';'),
// counting both delimiters, or 0 when no reference starts there.
std::size_t entityReferenceAt(std::string_view text, std::size_t pos);

// Appends input to output with every reference replaced by its byte; an
// unknown reference becomes '?' with a warning. A hard space first in the
// output is preceded by the soft filler so the layout keeps it. Returns the
// number of bytes appended.
std::size_t expandEntities(std::string& output, std::string_view input, const ParserLog* log);
// The same in place, for the text from offset from on (text before it is
// the output so far): no copy of the text is made.
std::size_t expandEntitiesFrom(std::string& text, std::size_t from, const ParserLog* log);

// The SGML writer's reverse: every byte of 0x80 and above that has a row is
// written as its reference, so writing and reading again loses nothing;
// bytes without a row stay as they are.
std::string encodeEntities(std::string_view input);

// Capitals for the SGML writer with change-mark tags kept in lower case.
// Returns true when the output differs from the input.
bool normalizeChangeMarks(std::string& output, std::string_view input);

// Finds the text between the first `open` marker within the first `window`
// bytes (compared in lower case) and the next `close` marker after it.
// Returns the offset just after the opening marker, or -1.
int findDelimitedText(std::string_view open, std::string_view text, std::size_t window, std::string_view close,
                      std::string& content);

} // namespace tamrin
