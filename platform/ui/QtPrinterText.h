#pragma once
// The printer measure of the program: the characters of a font that fit a
// printed line, taken from the default printer through Qt PrintSupport, or
// from PDF page metrics when no printer is installed. Needs a QGuiApplication;
// without one there is no printer and every answer is -1. The application
// installs it with setPrinterText; the core libraries only see PrinterText.
#include "platform/PrinterText.h"

#include <string>

namespace tamrin {

class QtPrinterText final : public PrinterText {
public:
    enum class Source { DefaultPrinter, Pdf };

    explicit QtPrinterText(Source source = Source::DefaultPrinter) : source_(source) {}
    int printerTextWidth(int pageWidth, int fontSize, std::string_view fontName) override;
    // The printer chosen in Print Setup (UTF-8 name) measures from now on;
    // an empty or unknown name goes back to the default printer.
    void choosePrinter(std::string name) { chosen_ = std::move(name); }

private:
    Source source_;
    std::string chosen_;
};

// width (hundredths of an inch) x resolution / (width of "n" x 100), rounded
// to the nearest; -1 when the "n" has no width.
int printableCharacters(int width, int resolution, int charWidth);

} // namespace tamrin
