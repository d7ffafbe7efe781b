#pragma once
// Fills a new, empty document with a section's rows: one block a row carrying
// its level's block format, the row's marks as character formats. The
// formats are made once per document and shared by every row.
#include "editor/text/EditorRecord.h"
#include "sectiontext/lineformat/IndentTable.h"

#include <QTextFormat>

#include <array>
#include <vector>

class QTextDocument;

namespace tamrin {

struct RowFormats {
    std::array<QTextBlockFormat, kIndentLevels + 1> levels; // by level, 0 the plain line
    std::array<QTextCharFormat, 4> marks;                   // by Mark bits

    // The mark formats; the caller sets the level formats.
    RowFormats();
};

QTextCharFormat formatOfMark(std::uint8_t mark);
std::uint8_t markOfFormat(const QTextCharFormat& format);

// All rows in one insertion at the first row's level, then the other levels
// and the marks by runs; falls back to fillRowsOneByOne for a row holding a
// character that the insertion would take as a block end.
void fillRows(QTextDocument& document, const std::vector<EditorRecord>& rows, const RowFormats& formats);
// Row by row through a cursor, each run of marks inserted with its format.
void fillRowsOneByOne(QTextDocument& document, const std::vector<EditorRecord>& rows, const RowFormats& formats);

} // namespace tamrin
