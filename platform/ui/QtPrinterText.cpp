/*
 * Measures how many characters of a font fit a printed line. printerTextWidth picks a printer,
 * asks Qt for the width of "n" on it, and leaves the arithmetic to printableCharacters.
 */
#include "platform/ui/QtPrinterText.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdint>
#include <memory>

namespace tamrin {

int printableCharacters(int width, int resolution, int charWidth)
{
    if (charWidth <= 0)
        return -1;
    const std::int64_t numerator = std::int64_t(width) * resolution;
    // Both products are 64-bit, so large widths cannot overflow an int. With width 660, resolution
    // 600 and charWidth 55 this is (396000 + 2750) / 5500, which gives 72.
    const std::int64_t denominator = std::int64_t(charWidth) * 100;
    const std::int64_t half = denominator / 2;
    // Integer division cuts towards zero, so half is subtracted for a negative width to round it
    // to the nearest too.
    return static_cast<int>(numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator);
}

int QtPrinterText::printerTextWidth(int pageWidth, int fontSize, std::string_view fontName)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return -1;
    std::unique_ptr<QPrinter> printer;
    if (source_ == Source::DefaultPrinter) {
        QPrinterInfo info = chosen_.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(QString::fromStdString(chosen_));
        if (info.isNull())
            info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    QFont font(ansiToQString(fontName));
    if (fontSize > 0)
        font.setPointSize(fontSize);
    // Metrics taken for the printer come in its own dots, the unit that resolution() counts per
    // inch; screen metrics would not match.
    const QFontMetricsF metrics(font, printer.get());
    const int charWidth = qRound(metrics.horizontalAdvance(QLatin1Char('n')));
    if (charWidth <= 0) {
        notifier().show(Severity::Error, "Unable to create printer font!");
        return -1;
    }
    return printableCharacters(pageWidth, printer->resolution(), charWidth);
}

} // namespace tamrin
