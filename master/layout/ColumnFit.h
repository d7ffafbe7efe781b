#pragma once
// Fitting the columns of a CALS table group into the 72-column line: the
// declared widths when they fit, else the widths the entries need, reduced
// step by step (proportionally, then flattened, then shaved) until they fit;
// then the table is placed (equal widths, centred, or moved left).
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class ParserLog;

struct ColumnRecord {
    enum Flag { ColNum = 1, ColName = 2, Align = 4, CharOff = 8, Char = 16, ColWidth = 32, ColSep = 64, RowSep = 128 };
    enum Unit { Points = 0, Proportional = 1, NoUnit = 2 };
    static constexpr int kAlignNotGiven = 5;

    int flags = 0;
    int colnum = 0;
    std::string colname; // at most 50 characters
    int align = kAlignNotGiven;
    int charoff = 0;
    int chr = 0;
    int colwidth = 0;
    int unit = NoUnit;
    int colsep = 0;
    int rowsep = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

// What the fitting reads of the paragraph the table stands in, and where it
// leaves the text offsets.
struct TablePlacement {
    int leftIndent = 0;
    int rightIndent = 0;
    int firstTextOffset = 0;
    int nextTextOffset = 0;
    bool fullWidth = false;
};

struct ColumnFitResult {
    int width = 0;        // the table's width; above the line width when nothing fits
    int space = 2;        // the space between columns the output is to use
    bool fits = true;
};

inline constexpr int kTableLineWidth = 72;

// natural: the width each column position needs in the run's language;
// filled: how many positions the widest row fills (at most columns.size());
// words: per column, the longest word of its entries (none: no such floor).
ColumnFitResult fitColumnWidths(std::vector<ColumnRecord>& columns, const std::vector<int>& natural, int filled,
                                TablePlacement& place, std::string_view tableNumber, const ParserLog& log,
                                const std::vector<int>& words = {});

} // namespace tamrin
