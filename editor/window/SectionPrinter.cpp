/*
 * Lays a section's rows out on Letter pages and paints them with QPainter. paginate sorts row
 * indices into a header block and page bodies; pageCount and print both use it, so they agree for
 * the same rows and settings. All sizes follow from the page width: it gives the column width,
 * that the font size, and that the line height and the lines on a page. Positions are kept in
 * points and turned into device units only when drawn.
 */
#include "editor/window/SectionPrinter.h"

#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/lineformat/LineRecognisers.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tamrin {
namespace {

constexpr double kPageHeight = 11.0 * 72; // Letter, in points
constexpr double kPageWidth = 8.5 * 72;

// Margins come in hundredths of an inch: 100 gives 72 points.
double points(int hundredths) { return hundredths * 0.72; }

// An indented row ends no header, even when it is blank.
bool isHeaderEnd(const EditorRecord& row) { return row.level == 0 && row.text.trimmed().isEmpty(); }

} // namespace

bool isDirectiveRow(const EditorRecord& row)
{
    return row.level == 0 && row.text.startsWith(QLatin1Char('$')) && isDirective(row.text.toLatin1().toStdString());
}

SectionPrinter::SectionPrinter(const EditorSettings& settings, int formatKind)
    : settings_(settings), formatKind_(formatKind)
{
    // Must come before fontSize_ is set, as charWidth() reads it. The fallback of 660 gives 6.6
    // points a column, a font size of 11 and a line height of 13.2.
    if (settings_.pageWidth <= 0) settings_.pageWidth = 660;
    // Liberation Mono advances 0.6 em: 72 columns fill the page width.
    fontSize_ = charWidth() / 0.6;
}

int SectionPrinter::linesPerPage(int headerRows) const
{
    const double usable = kPageHeight - points(settings_.margins[1]) - points(settings_.margins[3]);
    // The header costs its rows and one blank line. With the fallback width and margins of 100
    // above and below, 648 points hold 49 lines; a header of 3 rows leaves 45. At least one row
    // goes on a page, however large the margins.
    const int header = headerRows > 0 ? headerRows + 1 : 0;
    return std::max(1, static_cast<int>(usable / lineHeight()) - header);
}

SectionPrinter::Pages SectionPrinter::paginate(const std::vector<EditorRecord>& rows) const
{
    Pages pages;
    std::size_t bodyStart = 0;
    // Without an ending row there is no header and every row belongs to the body. The ending row
    // itself is in neither part.
    const auto end = std::find_if(rows.begin(), rows.end(), isHeaderEnd);
    if (end != rows.end()) {
        for (auto it = rows.begin(); it != end; ++it)
            pages.header.push_back(static_cast<int>(it - rows.begin()));
        bodyStart = static_cast<std::size_t>(end - rows.begin()) + 1;
    }
    const int perPage = linesPerPage(static_cast<int>(pages.header.size()));
    for (std::size_t i = bodyStart; i < rows.size(); ++i) {
        // Skipped before the page is checked for room, so a directive neither takes a line nor
        // starts a page.
        if (isDirectiveRow(rows[i])) continue;
        if (pages.bodies.empty() || static_cast<int>(pages.bodies.back().size()) >= perPage) pages.bodies.emplace_back();
        pages.bodies.back().push_back(static_cast<int>(i));
    }
    // There is at least one page, even for no rows; print relies on it, since its clamps need
    // count to be 1 or more.
    if (pages.bodies.empty()) pages.bodies.emplace_back();
    return pages;
}

int SectionPrinter::pageCount(const std::vector<EditorRecord>& rows) const
{
    return static_cast<int>(paginate(rows).bodies.size());
}

// Swaps the first number after "PAGE ", in any letter case, and keeps the spacing. "Page  7 of 9"
// with page 12: the match ends at 5, the extra space moves at to 6, and the one digit there
// becomes 12, giving "Page  12 of 9". A line without digits there comes back unchanged.
QString SectionPrinter::numberedHeaderLine(const QString& line, int page)
{
    const QString upper = line.toUpper();
    qsizetype at = upper.indexOf(QStringLiteral("PAGE "));
    if (at < 0) return line;
    at += 5;
    while (at < line.size() && line[at] == QLatin1Char(' ')) ++at;
    qsizetype digitsEnd = at;
    while (digitsEnd < line.size() && line[digitsEnd].isDigit()) ++digitsEnd;
    if (digitsEnd == at) return line;
    QString out = line;
    out.replace(at, digitsEnd - at, QString::number(page));
    return out;
}

int SectionPrinter::print(const std::vector<EditorRecord>& rows, QPrinter& printer, int firstPage, int lastPage) const
{
    // Puts the origin at the corner of the paper, so that the margins from the settings are the
    // only ones applied.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const Pages pages = paginate(rows);
    const int count = static_cast<int>(pages.bodies.size());
    // With 5 pages, 0 and 0 print 1 to 5, while 4 and 2 print page 4 alone, because the last page
    // is never before the first.
    const int from = std::clamp(firstPage > 0 ? firstPage : 1, 1, count);
    const int to = std::clamp(lastPage > 0 ? lastPage : count, from, count);

    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    // Positions are worked out in points; the font's point size already
    // follows the device's resolution, so the painter is not scaled.
    const double scale = printer.resolution() / 72.0;
    auto at = [scale](double x, double y) { return QPointF(x * scale, y * scale); };
    QFont plain(QStringLiteral("Liberation Mono"));
    plain.setStyleHint(QFont::TypeWriter);
    plain.setPointSizeF(fontSize_);
    const double left = points(settings_.margins[0]);
    const double top = points(settings_.margins[1]);
    const double right = std::min(kPageWidth - points(settings_.margins[2]), left + 72 * charWidth());
    // drawText takes the baseline, whereas y is the top of the row.
    const double ascent = fontSize_ * 0.9;

    auto drawRow = [&](const EditorRecord& row, const QString& text, double y) {
        const int column = indentColumn(formatKind_, row.level);
        // Columns count from 1: column 5 starts 4 character widths in from the margin.
        const double x0 = left + (column > 0 ? column - 1 : 0) * charWidth();
        // Draws one run of equal marks at a time; text beyond the end of marks counts as plain.
        // Each run is placed by its own column, so differences in glyph width do not add up along
        // the row.
        for (qsizetype i = 0; i < text.size();) {
            const std::uint8_t mark = i < static_cast<qsizetype>(row.marks.size()) ? row.marks[static_cast<std::size_t>(i)] : 0;
            qsizetype j = i + 1;
            while (j < text.size() &&
                   (j < static_cast<qsizetype>(row.marks.size()) ? row.marks[static_cast<std::size_t>(j)] : 0) == mark)
                ++j;
            QFont f = plain;
            f.setBold(mark & Bold);
            f.setUnderline(mark & Underline);
            painter.setFont(f);
            painter.drawText(at(x0 + static_cast<double>(i) * charWidth(), y + ascent), text.mid(i, j - i));
            i = j;
        }
    };

    for (int page = from; page <= to; ++page) {
        // The painter starts on a first page, so only later ones need newPage.
        if (page > from && !printer.newPage()) return 0;
        double y = top;
        if (!pages.header.empty()) {
            if (settings_.ruleAbove) painter.drawLine(at(left, y - 2), at(right, y - 2));
            for (int index : pages.header) {
                const EditorRecord& row = rows[static_cast<std::size_t>(index)];
                drawRow(row, numberedHeaderLine(row.text, page), y);
                y += lineHeight();
            }
            if (settings_.ruleBelow) painter.drawLine(at(left, y + 2), at(right, y + 2));
            // This is the blank line that linesPerPage sets aside for the header.
            y += lineHeight();
        }
        for (int index : pages.bodies[static_cast<std::size_t>(page - 1)]) {
            const EditorRecord& row = rows[static_cast<std::size_t>(index)];
            drawRow(row, row.text, y);
            y += lineHeight();
        }
    }
    painter.end();
    return to - from + 1;
}

int SectionPrinter::printToPdf(const std::vector<EditorRecord>& rows, const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return print(rows, printer);
}

} // namespace tamrin
