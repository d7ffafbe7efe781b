/*
 * Lays rewritten record texts out again and reports where each character went. rewrapRecordText
 * and rewrapTitleText only work out the widths; rewrapToWidths does the wrapping, cuts the
 * attributes at the same places and fills moved. The attributes passed in must already match the
 * text byte for byte, which alignedAttributes brings about. Those that come back are trimmed, so
 * they need aligning again before another wrap.
 */
#include "sectiontext/meta/RecordRewrap.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::string_view kBreak = "<br>";
// The wrapper takes this much text at most.
constexpr std::size_t kWrapLimit = 4096;

std::vector<std::string_view> displayLines(std::string_view text)
{
    // The result is never empty: an empty text gives one empty line, and "a<br>" gives "a" and an
    // empty one. The views point into text, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(kBreak, from);
        if (at == std::string_view::npos) {
            lines.push_back(text.substr(from));
            return lines;
        }
        lines.push_back(text.substr(from, at - from));
        from = at + kBreak.size();
    }
}

// The later lines of a level 1 paragraph take the indent of level 2; at other levels they stay
// under the first line's indent.
int levelShift(int level) { return level == 1 ? 1 : 0; }

} // namespace

std::string alignedAttributes(std::string_view text, std::string_view attributes)
{
    const auto textLines = displayLines(text);
    const auto attributeLines = displayLines(attributes);
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < textLines.size(); ++k) {
        if (k > 0) out += kBreak;
        std::string line(k < attributeLines.size() ? attributeLines[k] : std::string_view());
        // Attribute lines beyond the last text line are dropped and absent ones become blanks, so
        // the result is exactly as long as text: "ab<br>c" with "X" gives "X <br> ".
        line.resize(textLines[k].size(), ' ');
        out += line;
    }
    return out;
}

std::string trimDisplayLines(std::string_view text)
{
    std::string out;
    const auto lines = displayLines(text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) out += kBreak;
        out += trimTrailingBlanks(lines[k]);
    }
    // Empty lines at the end go too, with their breaks, while those between filled lines stay: "a
    // <br><br>b<br> " becomes "a<br><br>b".
    while (out.size() >= kBreak.size() && out.compare(out.size() - kBreak.size(), kBreak.size(), kBreak) == 0)
        out.resize(out.size() - kBreak.size());
    return out;
}

RecordRewrap rewrapRecordText(std::string_view text, std::string_view attributes, int elementCode, int formatRow,
                              bool numbered)
{
    if (elementCode == element::SpecNote || elementCode == element::Table || elementCode <= 0) {
        const int width = 73 - indentColumn(formatRow, 1);
        return rewrapToWidths(text, attributes, width, width);
    }
    // Levels deeper than the indent table share its last column.
    const int level = std::min(elementCode, kIndentLevels - 1);
    // The number and the blanks after it take five columns of the first line.
    const int firstWidth = (numbered ? 68 : 73) - indentColumn(formatRow, level);
    return rewrapToWidths(text, attributes, firstWidth, 73 - indentColumn(formatRow, level + levelShift(level)));
}

std::optional<RecordRewrap> rewrapTitleText(std::string_view text, std::string_view attributes,
                                            std::size_t numberWidth, int room)
{
    const auto lines = displayLines(text);
    const auto width = static_cast<std::size_t>(std::max(room, 1));
    // An empty first line means the title already starts below its number, so the number's width
    // does not count against it.
    bool fits = lines[0].empty() || numberWidth + lines[0].size() <= width;
    for (std::size_t k = 1; k < lines.size(); ++k) fits = fits && lines[k].size() <= width;
    if (fits) return std::nullopt;
    // Empty lines and blanks before the first word are the layout's own.
    std::size_t lead = 0;
    while (lead < text.size() && (text[lead] == ' ' || text.compare(lead, kBreak.size(), kBreak) == 0))
        lead += text[lead] == ' ' ? 1 : kBreak.size();
    const std::string_view words = text.substr(lead);
    const std::size_t firstWord = std::min({words.find(' '), words.find(kBreak), words.size()});
    const int besideNumber = room - static_cast<int>(numberWidth);
    // With room 30 and a number 10 wide, 20 columns are left beside it: a first word of 25 goes to
    // its own line and gets all 30.
    const bool ownLine = besideNumber < 1 || firstWord > static_cast<std::size_t>(besideNumber);
    RecordRewrap r = rewrapToWidths(words, attributes.substr(std::min(lead, attributes.size())),
                                    ownLine ? room : besideNumber, room);
    const std::size_t shift = ownLine ? kBreak.size() : 0;
    if (ownLine) {
        r.text.insert(0, kBreak);
        // Attributes without any mark come back empty and stay so; otherwise they need the same
        // leading break to keep their lines level with the text.
        if (!r.attributes.empty()) r.attributes.insert(0, kBreak);
    }
    // Positions in the dropped lead all point to the first word's new start; the others are looked
    // up relative to lead and moved past the inserted break.
    std::vector<std::size_t> moved(text.size() + 1, shift);
    for (std::size_t i = lead; i <= text.size(); ++i) moved[i] = r.moved[i - lead] + shift;
    r.moved = std::move(moved);
    return r;
}

RecordRewrap rewrapToWidths(std::string_view text, std::string_view attributes, int firstWidth, int nextWidth)
{
    RecordRewrap result;
    // The text with every break as one blank, and where each of its characters came from.
    std::string flat;
    std::string flatAttributes;
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < text.size();) {
        const bool isBreak = text.compare(i, kBreak.size(), kBreak) == 0;
        flat += isBreak ? ' ' : text[i];
        flatAttributes += isBreak ? ' ' : (i < attributes.size() ? attributes[i] : ' ');
        origin.push_back(i);
        i += isBreak ? kBreak.size() : 1;
    }
    // The limit is measured on flat, where a break counts as one character. Above it only trailing
    // blanks and empty end lines go, and positions keep their value up to the new end.
    if (flat.size() > kWrapLimit) {
        result.text = trimDisplayLines(text);
        result.attributes = trimDisplayLines(attributes);
        result.moved.resize(text.size() + 1);
        for (std::size_t i = 0; i <= text.size(); ++i) result.moved[i] = std::min(i, result.text.size());
        return result;
    }
    std::vector<std::string> lines;
    wrapTextIntoLineList(lines, flat, std::max(firstWidth, 1), std::max(nextWidth, 1), 1, 160, 1);
    // Each wrapped line is a piece of flat; find it there to cut the
    // attributes at the same places and to map the positions.
    std::vector<std::size_t> flatMoved(flat.size() + 1, 0);
    std::size_t at = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = trimTrailingBlanks(lines[k]);
        // Searching from at, the end of the previous line, keeps a repeated word from matching its
        // earlier occurrence.
        std::size_t start = flat.find(line, at);
        if (line.empty() || start == std::string::npos) start = at;
        if (k > 0) {
            result.text += kBreak;
            result.attributes += kBreak;
        }
        const std::size_t base = result.text.size();
        // Blanks the wrapper swallowed between two lines point to the start of the line that
        // follows.
        for (std::size_t j = at; j < start; ++j) flatMoved[j] = base;
        result.text += line;
        std::string marks = flatAttributes.substr(start, line.size());
        result.attributes += trimTrailingBlanks(marks);
        for (std::size_t j = 0; j < line.size(); ++j) flatMoved[start + j] = base + j;
        at = start + line.size();
    }
    // Whatever is left after the last line, and the end position itself, point to the end of the
    // new text.
    for (std::size_t j = at; j <= flat.size(); ++j) flatMoved[j] = result.text.size();
    // Lines without marks leave bare breaks at the end; removing them makes the attributes empty
    // when nothing is marked.
    result.attributes = trimDisplayLines(result.attributes);
    result.moved.assign(text.size() + 1, result.text.size());
    for (std::size_t f = 0; f < origin.size(); ++f) {
        const std::size_t end = f + 1 < origin.size() ? origin[f + 1] : text.size();
        // All four bytes of an old break share the place of its blank. If "ab<br>cd" becomes "ab
        // cd", indices 2 to 5 map to 2, and 6 maps to 3.
        for (std::size_t i = origin[f]; i < end; ++i) result.moved[i] = flatMoved[f];
    }
    return result;
}

} // namespace tamrin
