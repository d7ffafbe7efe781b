#include "editor/window/RowFill.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tamrin {
namespace {

std::size_t levelIndex(const EditorRecord& row) { return static_cast<std::size_t>(std::clamp(row.level, 0, kIndentLevels)); }

// Whether text holds what a cursor's insertText turns into a block end: line
// ends, the two separators, the frame marks (U+FDD0, U+FDD1).
bool holdsBlockEnd(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x2028 ? (c == u'\n' || c == u'\r')
                       : (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1))
            return true;
    }
    return false;
}

std::uint8_t markAt(const EditorRecord& row, qsizetype i)
{
    const auto k = static_cast<std::size_t>(i);
    return k < row.marks.size() ? row.marks[k] & 3 : Plain;
}

// Calls apply(from, to, mark) for each run of equal marks in a row.
template <typename Apply>
void forEachMarkRun(const EditorRecord& row, Apply apply)
{
    qsizetype run = 0;
    for (qsizetype k = 1; k <= row.text.size(); ++k) {
        if (k == row.text.size() || markAt(row, k) != markAt(row, run)) {
            apply(run, k, markAt(row, run));
            run = k;
        }
    }
}

void select(QTextCursor& cursor, int from, int to)
{
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
}

} // namespace

RowFormats::RowFormats()
{
    for (std::uint8_t m = 0; m < marks.size(); ++m)
        marks[m] = formatOfMark(m);
}

QTextCharFormat formatOfMark(std::uint8_t mark)
{
    QTextCharFormat f;
    f.setFontWeight((mark & Bold) ? QFont::Bold : QFont::Normal);
    f.setFontUnderline((mark & Underline) != 0);
    return f;
}

std::uint8_t markOfFormat(const QTextCharFormat& f)
{
    std::uint8_t m = Plain;
    if (f.fontWeight() >= QFont::DemiBold) m |= Bold;
    if (f.fontUnderline()) m |= Underline;
    return m;
}

void fillRowsOneByOne(QTextDocument& document, const std::vector<EditorRecord>& rows, const RowFormats& formats)
{
    QTextCursor cursor(&document);
    // One edit block: the document is laid out once at its end, not after
    // each insertion (a cursor outside a block places itself after each).
    cursor.beginEditBlock();
    if (rows.empty()) cursor.setBlockFormat(formats.levels[0]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EditorRecord& r = rows[i];
        const QTextBlockFormat& level = formats.levels[levelIndex(r)];
        if (i > 0) cursor.insertBlock(level, formats.marks[Plain]);
        else cursor.setBlockFormat(level);
        forEachMarkRun(r, [&](qsizetype from, qsizetype to, std::uint8_t mark) {
            cursor.insertText(r.text.mid(from, to - from), formats.marks[mark]);
        });
    }
    cursor.endEditBlock();
}

void fillRows(QTextDocument& document, const std::vector<EditorRecord>& rows, const RowFormats& formats)
{
    if (rows.empty()) {
        fillRowsOneByOne(document, rows, formats);
        return;
    }
    // Each row's first position; the rows joined by block ends.
    std::vector<int> starts(rows.size());
    qsizetype length = static_cast<qsizetype>(rows.size()) - 1;
    for (const EditorRecord& r : rows)
        length += r.text.size();
    QString all;
    all.reserve(length);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (holdsBlockEnd(rows[i].text)) {
            fillRowsOneByOne(document, rows, formats);
            return;
        }
        if (i > 0) all += QChar::ParagraphSeparator;
        starts[i] = static_cast<int>(all.size());
        all += rows[i].text;
    }

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Every block made by the insertion takes the first row's level.
    const std::size_t first = levelIndex(rows[0]);
    cursor.setBlockFormat(formats.levels[first]);
    cursor.insertText(all, formats.marks[Plain]);
    for (std::size_t i = 0; i < rows.size();) {
        const std::size_t level = levelIndex(rows[i]);
        std::size_t j = i + 1;
        while (j < rows.size() && levelIndex(rows[j]) == level)
            ++j;
        if (level != first) {
            select(cursor, starts[i], starts[j - 1]);
            cursor.setBlockFormat(formats.levels[level]);
        }
        i = j;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].hasMarks()) continue;
        forEachMarkRun(rows[i], [&](qsizetype from, qsizetype to, std::uint8_t mark) {
            if (mark == Plain) return;
            select(cursor, starts[i] + static_cast<int>(from), starts[i] + static_cast<int>(to));
            cursor.setCharFormat(formats.marks[mark]);
        });
    }
    cursor.endEditBlock();
}

} // namespace tamrin
