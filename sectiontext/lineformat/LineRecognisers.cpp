/*
 * Classifies single lines by their first characters and by what stands left or right of a
 * paragraph column. Small text tests for numbers, spec notes and headings feed the line tests, and
 * paragraphRunStep combines these to tell a reader how a run of paragraphs goes on. Lines of
 * paragraph kind are judged from their first character, plain lines by column. Nothing is kept
 * between calls; the last article number and the previous line's kind are passed in by the caller.
 */
#include "sectiontext/lineformat/LineRecognisers.h"

#include "platform/AsciiNoCase.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>

namespace tamrin {
namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clips to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool isNumberAt(std::string_view text, std::size_t i)
{
    return i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
}

// Accepts "PART 1" or "PARTIE  2" in capitals, with extra spaces allowed; what follows the digit
// is not examined.
bool isPartWordHeading(std::string_view text)
{
    if (text.empty() || text[0] != 'P') return false;
    std::size_t i;
    if (startsWith(text, "PART "))
        i = 5;
    else if (startsWith(text, "PARTIE "))
        i = 7;
    else
        return false;
    while (i < text.size() && text[i] == ' ') ++i;
    return i < text.size() && text[i] >= '1' && text[i] <= '3';
}

// Needs a space after the digit and one of three title words, as in "1  GENERAL", so that an
// ordinary line starting with a digit does not pass.
bool isBareNumberedHeading(std::string_view text)
{
    if (text.size() < 2 || text[0] < '1' || text[0] > '3' || text[1] != ' ') return false;
    std::size_t i = 1;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view rest = text.substr(i);
    return startsWith(rest, "GENERAL") || startsWith(rest, "PRODUCTS") || startsWith(rest, "EXECUTION");
}

} // namespace

bool isBlankLine(const RixLine& line)
{
    // The reader's texts carry no trailing white space: a non-blank last
    // character settles it at once.
    if (line.text.empty()) return true;
    if (!isBlankChar(line.text.back())) return false;
    for (char c : line.text)
        if (!isBlankChar(c)) return false;
    return true;
}

bool endsParagraphRun(const RixLine& line, bool previousParagraphKind)
{
    const bool plain = !isParagraphKind(line);
    // The blank test must come first: it catches empty text before text[0] is read. Here a '$' is
    // enough, whether or not isDirective knows the word.
    return isBlankLine(line) || (plain && line.text[0] == '$') || (plain && previousParagraphKind);
}

int firstNonBlankFrom(std::string_view text, int column)
{
    std::size_t i = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    while (i < text.size() && isBlankChar(text[i])) ++i;
    // A column beyond the text would leave i too large; clamping gives size + 1, so "ab" searched
    // from column 10 yields 3.
    if (i > text.size()) i = text.size();
    return static_cast<int>(i) + 1;
}

bool hasNonBlankBefore(std::string_view text, int column)
{
    const std::size_t end = column > 1 ? std::min(text.size(), static_cast<std::size_t>(column - 1)) : 0;
    for (std::size_t i = 0; i < end; ++i)
        if (!isBlankChar(text[i])) return true;
    return false;
}

bool isSpecNoteWord(std::string_view text)
{
    // Most lines are ruled out by their first letter.
    if (text.empty() || (text[0] != 'S' && text[0] != 'R')) return false;
    // The literals are split after the hex escape because D, A and C are hex digits and would
    // otherwise be read as part of it.
    return startsWith(text, "SPEC NOTE") || startsWith(text, "REDACTEUR") ||
           startsWith(text, "R\xC9" "DACTEUR") || startsWith(text, "R\x90" "DACTEUR");
}

bool isSpecNoteAt(const RixLine& line, int position)
{
    // Also rejects the size + 1 that firstNonBlankFrom returns for nothing found, and keeps substr
    // within range.
    if (position < 1 || static_cast<std::size_t>(position) > line.text.size()) return false;
    return isSpecNoteWord(std::string_view(line.text).substr(static_cast<std::size_t>(position - 1)));
}

bool isNumberOrNoteAt(const RixLine& line, int position)
{
    if (position < 1 || static_cast<std::size_t>(position) > line.text.size()) return false;
    return isNumberAt(line.text, static_cast<std::size_t>(position - 1)) || isSpecNoteAt(line, position);
}

// For paragraph kinds the column is ignored, since their text begins with the number or note
// itself.
bool isParagraphStart(const RixLine& line, int column)
{
    if (isParagraphKind(line))
        return line.text.size() >= 2 && (isNumberAt(line.text, 0) || isSpecNoteWord(line.text));
    return isNumberOrNoteAt(line, firstNonBlankFrom(line.text, column));
}

namespace {

// Where the article number at the start of the text ends (0 when there is
// none), and its number: the digits after the first dot read as one.
std::size_t articleNumberEnd(std::string_view s, int partDigit, bool zeroAfterDot, long& number)
{
    // "2.14 Title" returns 4 with number 14; "1.2.3" gives 23. A dot must be followed by a digit,
    // and by a nonzero one unless zeroAfterDot is set, so "1." and normally "1.0" return 0.
    if (s.empty() || s[0] < '1' || s[0] > '3') return 0;
    if (partDigit != -1 && s[0] - '0' != partDigit) return 0;
    const char lowest = zeroAfterDot ? '0' : '1';
    std::size_t i = 1;
    int dots = 0;
    number = 0;
    for (; i < s.size() && (isDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (i + 1 >= s.size() || s[i + 1] < lowest || s[i + 1] > '9') return 0;
            // The limit keeps number at 999999999 or less, which fits a 32-bit long; further
            // digits are passed over but not added.
            ++dots;
        } else if (dots > 0 && number < 100000000) {
            number = number * 10 + (s[i] - '0');
        }
    }
    return dots == 0 ? 0 : i;
}

} // namespace

int isArticleNumber(const RixLine& line, int partDigit, long* last)
{
    const std::string_view s = line.text;
    long number = 0;
    const std::size_t i = articleNumberEnd(s, partDigit, line.numberedHeadingOption != 0, number);
    // A number that reaches the end of the text is refused here; opensArticleTitle handles that
    // case itself.
    if (i == 0 || i >= s.size() || (s[i] != ' ' && s[i] != '\xB0')) return 0;
    if (last) {
        // With *last at 3, 2.4 is accepted and stored, while 2.6 is refused and leaves *last
        // alone. A 1 passes after any number, so counting can restart in the next part. The caller
        // must initialise *last.
        if (number > 1 && number > *last + 1) return 0;
        *last = number;
    }
    return 1;
}

bool isPartHeading(const RixLine& line)
{
    if (isParagraphKind(line)) return false;
    return isPartWordHeading(line.text) || (line.numberedHeadingOption && isBareNumberedHeading(line.text));
}

bool opensArticleTitle(const RixLine& line, int formatKind)
{
    if (isParagraphKind(line) || isDirective(line.text)) return false;
    const int column = formatKind == 1 ? 5 : indentColumn(formatKind, 1);
    // A format kind without indent columns gives column 0, so nothing counts as left text and the
    // answer is false.
    if (!hasNonBlankBefore(line.text, column)) return false;
    if (isParagraphStart(line, column) || isArticleNumber(line, -1)) return true;
    // A title too long to start beside its number: the number alone on its line.
    long number = 0;
    // The text is not empty at this point, so a return of 0 for no number cannot equal its size.
    return articleNumberEnd(line.text, -1, line.numberedHeadingOption != 0, number) == line.text.size();
}

bool isBlockMarker(std::string_view text)
{
    static constexpr std::string_view markers[] = {"$LIST ", "$LISTEND ", "$FORM ", "$FORMEND "};
    for (std::string_view m : markers) {
        // The space in each marker keeps "$LIST " from matching "$LISTEND 3". At least one digit
        // must follow and nothing else: "$LIST 12" passes, "$LIST 12a" does not.
        if (text.substr(0, m.size()) != m || text.size() == m.size()) continue;
        const std::string_view digits = text.substr(m.size());
        if (digits.find_first_not_of("0123456789") == std::string_view::npos) return true;
    }
    return false;
}

int paragraphLevelOf(const RixLine& line, int formatKind)
{
    // The mask turns kind 0xC1 into level 1 and leaves 0x01 to 0x0B as they are.
    if (isParagraphKind(line)) return (!line.text.empty() && line.text[0] == '.') ? (line.kind & 0x0F) : -1;
    const int column = firstNonBlankFrom(line.text, indentColumn(formatKind, 1));
    if (static_cast<std::size_t>(column) > line.text.size()) return -26;
    if (line.text[static_cast<std::size_t>(column - 1)] != '.') return -1;
    int level = 1;
    // Columns rise with the level, so the last match is the deepest. In the standard layout a '.'
    // at column 33 passes 22, 27 and 32 but not 37, giving level 3.
    for (int k = 1; k <= 7; ++k)
        if (indentColumn(formatKind, k) <= column) level = k;
    return level;
}

bool isDirective(std::string_view text)
{
    static constexpr std::string_view directives[] = {"$table", "$cols", "$end", "$space",
                                                      "$reset", "$foot", "$page"};
    if (text.empty() || text[0] != '$') return false;
    for (std::string_view d : directives)
        if (startsWithNoCase(text, d)) return true;
    // Block markers are matched with case, unlike the prefixes above.
    return isBlockMarker(text);
}

ParagraphRunStep paragraphRunStep(const RixLine& line, bool previousParagraphKind, int firstColumn,
                                  bool takenByTitle)
{
    // Must run first: with blank lines gone, a plain line with nothing on the right is known to
    // have text on the left.
    if (endsParagraphRun(line, previousParagraphKind)) return ParagraphRunStep::End;
    const bool plain = !isParagraphKind(line);
    const bool ownLeftText = plain && !takenByTitle && hasNonBlankBefore(line.text, firstColumn);
    const bool nothingRight =
        plain && static_cast<std::size_t>(firstNonBlankFrom(line.text, firstColumn)) > line.text.size();
    // A start of paragraph kind ends the run, as does a plain one with unclaimed left text; only a
    // plain start without such text is the run's next paragraph.
    if (isParagraphStart(line, plain ? firstColumn : 1))
        return !plain || ownLeftText ? ParagraphRunStep::End : ParagraphRunStep::NextParagraph;
    if (ownLeftText) return ParagraphRunStep::End;
    // TitleLine is reached only when takenByTitle is set, since left text without a title has
    // already ended the run.
    return nothingRight ? ParagraphRunStep::TitleLine : ParagraphRunStep::Continuation;
}

} // namespace tamrin
