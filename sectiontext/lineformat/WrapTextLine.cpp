/*
 * Breaks a text into lines by turning it into cells once and taking one piece after another from a
 * moving position. Both functions walk from the start, because where a line begins depends on the
 * pieces before it. They skip leading blanks from the second line on, so the first line keeps its
 * indentation.
 */
#include "sectiontext/lineformat/WrapTextLine.h"

#include "sectiontext/lineformat/AttrCell.h"
#include "sectiontext/lineformat/LineWrap.h"

#include <algorithm>
#include <vector>

namespace tamrin {

namespace {

// Walks the wrapped lines of a text: each call takes the next piece that fits
// width columns (leading blanks of continuation lines skipped).
class Wrapper {
public:
    explicit Wrapper(std::string_view text) : text_(text), cells_(text.size())
    {
        setCellsFromText(cells_.data(), text.data(), 0, static_cast<int>(text.size()));
    }
    bool done() const { return position_ > last(); }
    std::string_view rest() const { return text_.substr(static_cast<std::size_t>(std::min(position_, last() + 1))); }
    void skipBlanks()
    {
        while (!done() && cells_[static_cast<std::size_t>(position_)].ch == ' ') ++position_;
    }
    // The next piece without trailing blanks; false when nothing more fits.
    bool next(int width, std::string& piece)
    {
        piece.clear();
        if (done() || width <= 0) return false;
        line_.assign(static_cast<std::size_t>(width) + 1, ' ');
        int lineEnd = width - 1;
        const int before = position_;
        wrapCellsToLine(cells_.data(), position_, last(), line_.data(), lineEnd, true, nullptr);
        std::size_t size = lineEnd < 0 ? 0 : static_cast<std::size_t>(lineEnd) + 1;
        while (size > 0 && line_[size - 1] == ' ') --size;
        piece.assign(line_.data(), size);
        // Compares positions rather than the piece, since a piece of blanks alone is trimmed to
        // empty yet still moves forward. Stopping without progress keeps the callers' loops from
        // running on.
        return position_ != before;
    }

private:
    int last() const { return static_cast<int>(text_.size()) - 1; }
    std::string_view text_;
    std::vector<AttrCell> cells_;
    std::string line_;
    int position_ = 0;
};

constexpr int kMaxLineColumn = 120;
constexpr std::size_t kMaxWrappedText = 4096;

} // namespace

int wrapTextLine(std::string& destination, int width, std::string_view text, int n)
{
    destination.clear();
    if (width <= 0 || n <= 0 || text.empty()) return 0;
    Wrapper wrapper(text);
    std::string piece;
    for (int k = 1; !wrapper.done(); ++k) {
        if (k > 1) wrapper.skipBlanks();
        if (wrapper.done() || !wrapper.next(width, piece)) break;
        // With width 5, "abcdefgh" gives "abcde" and "fgh", so n = 2 returns 3.
        if (k == n) {
            destination = piece;
            return static_cast<int>(piece.size());
        }
    }
    return 0;
}

int wrapTextIntoLineList(std::vector<std::string>& lines, std::string_view text, int firstWidth, int nextWidth,
                         int startColumn, int lastLine, int firstLine)
{
    lines.clear();
    text = text.substr(0, std::min(text.size(), kMaxWrappedText));
    // Columns left up to 120, counting the start column: a start at 100 leaves 21, and one past
    // 120 leaves no room for a piece.
    const int room = kMaxLineColumn - std::max(startColumn, 1) + 1;
    const int first = std::min(firstWidth, room);
    const int next = std::min(nextWidth == 255 ? firstWidth : nextWidth, room);
    Wrapper wrapper(text);
    std::string piece;
    for (int k = 1; !wrapper.done(); ++k) {
        if (k > 1) wrapper.skipBlanks();
        if (wrapper.done()) break;
        // Tested before wrapping, so the rest stays untrimmed and may be wider than a line,
        // whatever firstLine says. With firstLine 1 and lastLine 2 there can be three entries.
        if (k > lastLine) {
            lines.emplace_back(wrapper.rest()); // whatever is left, as one line
            break;
        }
        if (!wrapper.next(k == 1 ? first : next, piece)) break;
        if (k >= firstLine) lines.push_back(piece);
    }
    return 1;
}

} // namespace tamrin
