#pragma once
// What a record of the line text is: PART heading, article number, paragraph
// number, spec note, directive. Positions and columns are 1-based; they refer
// to the record's text as stored (for plain lines that is its laid-out form).
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/RixLine.h"

#include <string_view>

namespace tamrin {

// Paragraph kinds carry a level in their kind byte; everything else is read
// as a plain line.
inline bool isParagraphKind(const RixLine& line) { return levelOfKind(line.kind) != 0; }
bool isBlankLine(const RixLine& line);
// A line that ends a run of paragraphs: a blank line, a plain directive line,
// or a plain line after a line of paragraph kind.
bool endsParagraphRun(const RixLine& line, bool previousParagraphKind);

inline bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
// The first non-blank column at or after column, or text size + 1 when none.
int firstNonBlankFrom(std::string_view text, int column);
// Any non-blank character in the columns left of column.
bool hasNonBlankBefore(std::string_view text, int column);

// "SPEC NOTE", "REDACTEUR" or REDACTEUR with an accented E, which may stand as
// the OEM byte (0x90, as stored) or the ANSI one (0xC9, as imported).
bool isSpecNoteWord(std::string_view text);
bool isSpecNoteAt(const RixLine& line, int position);
// A paragraph number ('.' and a digit) or a spec-note word at the position.
bool isNumberOrNoteAt(const RixLine& line, int position);
bool isParagraphStart(const RixLine& line, int column);

// How a record read inside a run of paragraphs goes on: it ends the run (and
// is handed back), starts the run's next paragraph, is a title's line (text
// in the left column only), or continues the paragraph. Text in the left
// column that no title took ends the run, so it is read as a unit of its own.
enum class ParagraphRunStep { End, NextParagraph, TitleLine, Continuation };
ParagraphRunStep paragraphRunStep(const RixLine& line, bool previousParagraphKind, int firstColumn,
                                  bool takenByTitle);
// 1 when the text begins with an article number (1.1, 2.14 ...) of the PART
// digit (any with -1). With last, a number that skips ahead is refused, else
// it is stored there.
int isArticleNumber(const RixLine& line, int partDigit, long* last = nullptr);
bool isPartHeading(const RixLine& line);
// A plain line that opens an article title: text left of the paragraph
// column (column 5 in the second format) that is an article number, as the
// master's layout writes a title with its lead text beside it, or that stands
// beside a paragraph start, as the section editors write it.
bool opensArticleTitle(const RixLine& line, int formatKind);
// The level of a paragraph's first line: the kind's level for a paragraph kind
// whose text begins with '.', -1 (spec note) for other paragraph kinds and for
// plain lines without a '.' at the first non-blank column at or after the
// level-1 column, -26 when nothing stands there, else the deepest of levels
// 1..7 whose column is at or left of that column.
int paragraphLevelOf(const RixLine& line, int formatKind);
// "$table", "$cols", "$end", "$space", "$reset", "$foot", "$page" by prefix, without case.
// The list and form markers the master parser frames blocks with count too:
// they carry no text of the section and must never show.
bool isDirective(std::string_view text);
// "$LIST n", "$LISTEND n", "$FORM n", "$FORMEND n" exactly as the parser writes them.
bool isBlockMarker(std::string_view text);

} // namespace tamrin
