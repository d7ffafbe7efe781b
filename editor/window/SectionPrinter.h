#pragma once
// Prints a section's rows: the section's header block (its first rows up to
// the empty line that ends them) atop every page with its page number, the
// rule lines of the header layout, then the body rows at the page width and
// margins given, directive lines left out.
#include "editor/text/EditorRecord.h"
#include "editor/window/EditorSettings.h"

#include <QString>

#include <vector>

class QPrinter;

namespace tamrin {

class SectionPrinter {
public:
    SectionPrinter(const EditorSettings& settings, int formatKind);

    struct Pages {
        std::vector<int> header;               // row indices of the header block
        std::vector<std::vector<int>> bodies;  // row indices on each page
    };
    Pages paginate(const std::vector<EditorRecord>& rows) const;
    int pageCount(const std::vector<EditorRecord>& rows) const;

    // Prints on a set-up printer (a device, or PDF with its file name);
    // answers the pages printed, 0 when nothing could be printed.
    int print(const std::vector<EditorRecord>& rows, QPrinter& printer, int firstPage = 0, int lastPage = 0) const;
    // Pages through PDF into path.
    int printToPdf(const std::vector<EditorRecord>& rows, const QString& path) const;

    // The header line with the number after "PAGE " replaced by page.
    static QString numberedHeaderLine(const QString& line, int page);

    double lineHeight() const { return fontSize_ * 1.2; }
    int linesPerPage(int headerRows) const;

private:
    double charWidth() const { return settings_.pageWidth / 100.0; } // points per column (72 columns)
    EditorSettings settings_;
    int formatKind_;
    double fontSize_;
};

bool isDirectiveRow(const EditorRecord& row);

} // namespace tamrin
