/*
 * Writes report pieces as plain lines through add, with message texts taken from the string
 * catalog. The line feed stands in front of a piece, so a piece ends only when the next one
 * begins.
 */
#include "sectiontext/export/TextExport.h"

#include "platform/StringCatalog.h"
#include "sectiontext/meta/DocMetaType.h"

namespace tamrin {
namespace {

// The report's section-heading and occurrence-count templates.
constexpr int kSectionHeadingString = 193;
constexpr int kOccurrenceCountString = 195;

} // namespace

void TextExport::beginElement(int code, int)
{
    if (code == element::BlankFull || code == element::BlankPart) add("\n");
}

int TextExport::endMark(std::string&, int markCode)
{
    // Nothing is written for a mark; only the result tells notes and options (1) from other codes
    // (0).
    return markCode == element::SpecNote || markCode == element::Option ? 1 : 0;
}

void TextExport::indent(std::string& out, int width)
{
    // Pads by what is missing to four columns: width 1 adds three blanks, width 4 or more adds
    // none.
    if (width < 4) out.append(static_cast<std::size_t>(4 - width), ' ');
}

void TextExport::reportSectionHeading(std::string_view number, std::string_view title, std::uint32_t)
{
    add("\n" + formatMessage(loadString(kSectionHeadingString), {number, title}));
}

void TextExport::reportBlankLines(int n)
{
    for (int k = 0; k < n; ++k) add("\n");
}

// Flag 0 also ends the rule's line, so a following piece leaves an empty line after it.
void TextExport::reportRule(int flag) { add("\n" + std::string(79, '-') + (flag == 0 ? "\n" : "")); }

// An id of 0 or less gives just the line feed.
void TextExport::reportResourceText(int stringId) { add("\n" + (stringId > 0 ? loadString(stringId) : std::string())); }

void TextExport::reportOccurrenceCount(int, int count, std::string_view text, std::string_view text2)
{
    // The id passed in is ignored in favour of the fixed template.
    add("\n" + formatMessage(loadString(kOccurrenceCountString), {std::to_string(count), text, text2}));
}

void TextExport::reportOccurrence(std::string_view label, std::string_view oemLineText, std::string_view oemNoteText,
                                  const std::vector<std::uint32_t>& hits, bool)
{
    // Without hits nothing is written, not even the note text.
    if (hits.empty()) return;
    std::string line = "\n" + std::string(label) + ": " + markedLine(oemLineText, hits, false);
    if (!oemNoteText.empty()) line += "\n    " + markedLine(oemNoteText, {}, false);
    add(std::move(line));
}

} // namespace tamrin
