#pragma once
// What the core asks of the current printer: how many characters of a font
// fit on a line of a given width. The shell installs the real measure; until
// then no printer is set up and every answer is -1.
#include <string_view>

namespace tamrin {

class PrinterText {
public:
    virtual ~PrinterText() = default;
    // Characters of fontName at fontSize (points) that fit in pageWidth (the
    // project's width unit, without its flag bit); -1 when no printer is set up.
    virtual int printerTextWidth(int pageWidth, int fontSize, std::string_view fontName) = 0;
};

PrinterText& printerText();
void setPrinterText(PrinterText* p); // nullptr restores "no printer"

} // namespace tamrin
