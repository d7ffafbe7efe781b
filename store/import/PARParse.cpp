/*
 * Cuts text into paragraphs one line at a time and derives each level from a running outline
 * position. nextParagraph classifies the line's start, lets paragraphEnd look for a further marker
 * inside the line, passes the numbering to applyNumbering and then peeks at the following line to
 * see whether a block ends. The outline lives in depth_ and numbers_, so paragraphs must be taken
 * strictly in order. fillTable gathers them into batches, adds the warnings and corrects levels
 * once a batch is complete; it consumes the same position as direct calls of nextParagraph.
 */
#include "store/import/PARParse.h"

#include "platform/AsciiNoCase.h"
#include "sectiontext/util/AsciiDigit.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::size_t kShortPartHeading = 28;
constexpr std::size_t kNoteWord = 9;
constexpr std::size_t kLastNoteColon = 28;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view line, std::size_t at)
{
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at;
}

// Digits at `at` ending at a blank, tab, full stop or the line's end: their
// value (0 when there are none or another character follows), and where they end.
int readNumber(std::string_view line, std::size_t at, std::size_t& end)
{
    end = at;
    int value = 0;
    // The bound keeps value from overflowing: "12345" stops at 1234 with a digit still ahead,
    // which the check below turns into 0.
    while (end < line.size() && isDigit(line[end]) && value < 1000)
        value = value * 10 + (line[end++] - '0');
    if (end == at)
        return 0;
    if (end < line.size() && !isBlank(line[end]) && line[end] != '.')
        return 0;
    return value;
}

} // namespace

PARParse::PARParse(std::string_view text, bool divisionFlag, bool french)
    : text_(text), divisionFlag_(divisionFlag), french_(french)
{
    uncertainAt_.fill(-1);
}

// Peeks at the line after the current one without moving. A newline that ends the text does not
// count as starting another line.
bool PARParse::nextLine(std::string_view& line) const
{
    const std::size_t end = text_.find('\n', lineStart_);
    if (end == std::string_view::npos)
        return false;
    const std::size_t next = end + 1;
    if (next >= text_.size())
        return false;
    std::size_t stop = text_.find('\n', next);
    if (stop == std::string_view::npos)
        stop = text_.size();
    line = text_.substr(next, stop - next);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

std::optional<PARParse::Start> PARParse::marker(std::string_view line, std::size_t at) const
{
    Start s;
    if (at < line.size() && line[at] == '.' && at + 1 < line.size() && line[at + 1] >= '1' && line[at + 1] <= '9') {
        std::size_t end = 0;
        const int n = readNumber(line, at + 1, end);
        // readNumber also accepts a full stop after the digits, but a marker needs a blank or the
        // line's end: ".2 Work" is one, ".2.1" is not.
        if (n > 0 && (end == line.size() || isBlank(line[end]))) {
            s.kind = Kind::SubParagraph;
            s.first = n;
            s.textAt = at;
            return s;
        }
    }
    const std::string_view rest = line.substr(std::min(at, line.size()));
    if (startsWithNoCase(rest, "SPEC NOTE") || startsWithNoCase(rest, "REDACTEUR")) {
        // Both note words have nine characters, so the search starts right behind either. A colon
        // beyond offset 28 is taken as part of ordinary text, and the line is then no note.
        const std::size_t colon = rest.find(':', kNoteWord);
        if (colon != std::string_view::npos && colon <= kLastNoteColon) {
            s.kind = Kind::Note;
            s.textAt = skipBlanks(line, at + colon + 1);
            return s;
        }
    }
    return std::nullopt;
}

PARParse::Start PARParse::classifyLineStart(std::string_view line, bool atLineStart) const
{
    const std::size_t at = skipBlanks(line, 0);
    Start s;
    s.textAt = at;
    if (at == line.size()) {
        s.kind = Kind::Empty;
        return s;
    }
    if (!atLineStart) {
        if (auto m = marker(line, at))
            return *m;
        s.kind = Kind::Plain;
        return s;
    }
    const char c = line[at];
    // Without the division flag the first digit must be 1 to 3, which keeps a line such as "5.2
    // metres" plain. Only that digit is tested, so "12.4" still passes.
    if (c >= '1' && c <= (divisionFlag_ ? '9' : '3')) {
        std::size_t end = 0;
        const int first = readNumber(line, at, end);
        if (first >= 1 && first <= 99) {
            if (end < line.size() && line[end] == '.' && end + 1 < line.size() && isDigit(line[end + 1])) {
                std::size_t end2 = end + 1;
                int second = 0;
                while (end2 < line.size() && isDigit(line[end2]) && second < 1000)
                    second = second * 10 + (line[end2++] - '0');
                // "1.0" is no article, because a second number of 0 is reserved for articles
                // numbered "n" alone.
                if (second > 0) {
                    s.kind = Kind::Article;
                    s.first = first;
                    s.second = second;
                    return s;
                }
            } else if (divisionFlag_ && end < line.size() && isBlank(line[end])) {
                s.kind = Kind::Article;
                s.first = first;
                s.second = 0;
                return s;
            }
        }
    }
    const std::string_view rest = line.substr(at);
    const std::size_t word = startsWithNoCase(rest, "PART ") ? 5 : startsWithNoCase(rest, "PARTIE ") ? 7 : 0;
    if (word) {
        s.kind = Kind::Part;
        std::size_t end = 0;
        // A heading without decimal digits, such as "PART A", is still a part, with number 0.
        s.first = readNumber(line, skipBlanks(line, at + word), end);
        return s;
    }
    if (auto m = marker(line, at))
        return *m;
    s.kind = Kind::Plain;
    return s;
}

std::size_t PARParse::paragraphEnd(std::string_view line, const Start& start, std::size_t at) const
{
    std::size_t from = at;
    switch (start.kind) {
    case Kind::Plain:
    case Kind::Empty:
        return line.size();
    case Kind::Part:
        // A short heading is taken whole. In a longer line the text after "PART" is searched for
        // markers, as body text may follow the heading.
        if (line.size() - at <= kShortPartHeading)
            return line.size();
        from = at + 4;
        break;
    case Kind::Note:
        from = start.textAt;
        break;
    default:
        // Past the number.
        while (from < line.size() && !isBlank(line[from]))
            ++from;
        break;
    }
    // Word by word: a word starts after blanks or tabs.
    for (std::size_t i = from; i < line.size(); ++i) {
        // Only ".n" and note markers can split a line; parts and articles count at a line's start
        // alone. In ".1 Scope .2 Work" the blank at 8 leads to the marker at 9, which is returned.
        if (!isBlank(line[i]) || i + 1 >= line.size() || isBlank(line[i + 1]))
            continue;
        const std::size_t w = i + 1;
        const auto m = marker(line, w);
        if (!m)
            continue;
        if (start.kind == Kind::Note && m->kind == Kind::SubParagraph) {
            // A note runs on over ".n" unless a sentence ended before it.
            std::size_t back = w;
            while (back > at && isBlank(line[back - 1]))
                --back;
            if (back == at || (line[back - 1] != '.' && line[back - 1] != ':'))
                continue;
        }
        return w;
    }
    return line.size();
}

std::uint8_t PARParse::levelOfDepth() const
{
    // Part and article share level 0, the first sub-paragraph depth (2) gives 1, and the deepest
    // (12) gives 11.
    return static_cast<std::uint8_t>(depth_ <= 1 ? 0 : depth_ - 1);
}

std::uint8_t PARParse::applyNumbering(const Start& start)
{
    std::uint8_t flags = 0;
    switch (start.kind) {
    case Kind::Part:
        depth_ = 0;
        numbers_[0] = start.first;
        // Makes article "n.1" the expected successor of part n, since endsBlock looks for
        // numbers_[1] + 1.
        numbers_[1] = start.first - 1;
        break;
    case Kind::Article:
        depth_ = 1;
        numbers_[1] = start.first;
        // Slot 13 lies above kMaxDepth, so no outline depth overwrites the article's second
        // number.
        numbers_[13] = start.second;
        // One dotted article settles the style: from here on, a bare "n" no longer starts an
        // article.
        if (start.second > 0)
            divisionFlag_ = false;
        break;
    case Kind::SubParagraph: {
        const int n = start.first;
        if (n == 1) {
            // A 1 opens a deeper list. This is the only way a sub-paragraph goes deeper, so stale
            // numbers left at deeper depths are overwritten before they are compared.
            depth_ = std::min(depth_ + 1, kMaxDepth);
        } else if (n != numbers_[static_cast<std::size_t>(depth_)] + 1) {
            int d = depth_ - 1;
            if (d > 0) {
                // Climbs to the nearest list that n continues. After .1, .1, .2 at depths 2, 3, 3,
                // another .2 does not follow the 2 at depth 3 but does follow the 1 at depth 2.
                while (d > 1 && numbers_[static_cast<std::size_t>(d)] != n - 1)
                    --d;
            }
            depth_ = std::max(d, 0);
        }
        numbers_[static_cast<std::size_t>(depth_)] = n;
        // When the enclosing list stands at the same number, the next number would continue either
        // list, so the level is in doubt.
        if (depth_ >= 3 && numbers_[static_cast<std::size_t>(depth_ - 1)] == n)
            flags |= kUncertain;
        break;
    }
    case Kind::Note:
        // A note leaves the outline untouched and never sits above level 1, even directly under a
        // part or article.
        return static_cast<std::uint8_t>(depth_ <= 1 ? 1 : levelOfDepth());
    default:
        break;
    }
    return static_cast<std::uint8_t>(levelOfDepth() | flags);
}

// Only the expected successor ends a block, so a stray number in the text does not. Within article
// 1.3 that is "1.4" or "2.1", but not "3.7". The current paragraph's numbering must already be
// applied.
bool PARParse::endsBlock(std::string_view next) const
{
    const Start s = classifyLineStart(next, true);
    switch (s.kind) {
    case Kind::Part:
        return s.first == numbers_[0] + 1;
    case Kind::Article:
        if (s.second == 0)
            return s.first == numbers_[1] + 1;
        return (s.second == 1 && s.first == numbers_[1] + 1) ||
               (s.first == numbers_[1] && s.second == numbers_[13] + 1);
    case Kind::Note:
        return depth_ == 0;
    default:
        return false;
    }
}

std::uint8_t PARParse::nextParagraph(std::string& out)
{
    out.clear();
    if (lineStart_ >= text_.size())
        return kEndOfText;
    std::size_t lineEnd = text_.find('\n', lineStart_);
    const std::size_t nextStart = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
    if (lineEnd == std::string_view::npos)
        lineEnd = text_.size();
    std::string_view line = text_.substr(lineStart_, lineEnd - lineStart_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);

    const bool atLineStart = !inLine_;
    // Inside a line, position_ is where paragraphEnd found a marker, so the same test on the same
    // line has a value here.
    Start start = atLineStart ? classifyLineStart(line, true) : *marker(line, position_);
    const std::size_t from = atLineStart ? skipBlanks(line, 0) : position_;
    if (!atLineStart)
        start.textAt = start.kind == Kind::Note ? start.textAt : position_;
    const std::size_t end = paragraphEnd(line, start, from);
    const std::size_t textFrom = start.kind == Kind::Note && !keepNoteWords_ ? start.textAt : from;
    out.assign(line.substr(std::min(textFrom, end), end - std::min(textFrom, end)));
    std::replace(out.begin(), out.end(), '\t', ' ');
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (start.kind == Kind::Article) {
        const std::size_t nbsp = out.find('\xA0');
        if (nbsp != std::string::npos)
            out[nbsp] = ' ';
    }
    // Must come before endsBlock below, which compares the next line with the numbers set here.
    std::uint8_t level = applyNumbering(start);

    if (end < line.size()) {
        // lineStart_ stays, so the next call cuts this same line again and resumes at the marker.
        inLine_ = true;
        position_ = end;
        return level;
    }
    // The paragraph ends its line: does the next line begin a new block?
    std::string_view next;
    // nextLine works from lineStart_, so this look ahead has to happen before lineStart_ moves on.
    const bool hasNext = nextLine(next);
    if (!hasNext || endsBlock(next))
        level |= kBlockEnd;
    inLine_ = false;
    position_ = 0;
    lineStart_ = nextStart;
    return level;
}

int PARParse::fillTable(ParagraphTable& table)
{
    table.entries.clear();
    table.handedOut = 0;
    // The notes are indexes into the table just cleared, so none may survive from the last batch.
    uncertainAt_.fill(-1);
    int previousDepth = depth_;
    for (;;) {
        std::uint8_t level;
        std::string text;
        int depth;
        if (pending_) {
            level = pending_->first;
            text = std::move(pending_->second);
            depth = pendingDepth_;
            pending_.reset();
        } else {
            level = nextParagraph(text);
            depth = depth_;
        }
        // This test comes before the flag tests because 255 has both flag bits set as well.
        if (level == kEndOfText)
            break;
        const bool uncertain = (level & kUncertain) != 0;
        // A warning goes with its paragraph, so both must fit.
        if (table.entries.size() + (uncertain ? 2 : 1) > ParagraphTable::kCapacity) {
            // The level keeps its flags, so the next batch still sees the warning and the block
            // end. An empty table has room for two entries, so every batch makes progress.
            pending_.emplace(level, std::move(text));
            pendingDepth_ = depth;
            break;
        }
        // Forgets doubts at each depth entered or left: going from 4 to 2 clears 3 and 4, going
        // from 2 to 3 clears 3.
        for (int d = std::min(previousDepth, depth) + 1; d <= std::max(previousDepth, depth); ++d)
            uncertainAt_[static_cast<std::size_t>(d)] = -1;
        previousDepth = depth;
        table.entries.push_back({static_cast<std::uint8_t>(level & ~(kBlockEnd | kUncertain)), std::move(text)});
        if (uncertain) {
            int& noted = uncertainAt_[static_cast<std::size_t>(depth)];
            // Keeps the first doubtful paragraph of the list, as the correction below starts
            // behind it.
            if (noted < 0)
                noted = static_cast<int>(table.entries.size() - 1);
            table.entries.push_back({kWarningLevel, french_ ? "Le niveau de ce paragraphe est incertain"
                                                            : "Paragraph level is uncertain"});
        }
        if (level & kBlockEnd)
            break;
    }
    // A doubt still open at the last paragraph's depth means the list never returned to its
    // parent. Everything after the noted paragraph then moves up one level, for instance from 3 to
    // 2; the noted paragraph, warnings and level 0 stay.
    const int noted = uncertainAt_[static_cast<std::size_t>(previousDepth)];
    if (noted >= 0)
        for (std::size_t i = static_cast<std::size_t>(noted) + 1; i < table.entries.size(); ++i)
            if (table.entries[i].level != kWarningLevel && table.entries[i].level > 0)
                --table.entries[i].level;
    return table.entries.empty() ? 0 : 1;
}

} // namespace tamrin
