// The header layout's printer measure goes through whatever the application installed.
#include "store/headers/HDRUtils.h"

#include "platform/PrinterText.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

// Answers with pageWidth / fontSize, so 660 at size 11 gives 60, and keeps a copy of the font
// name, since the view may not outlive the call.
class FixedPitchPrinter final : public PrinterText {
public:
    int printerTextWidth(int pageWidth, int fontSize, std::string_view fontName) override
    {
        lastFont = std::string(fontName);
        return pageWidth / fontSize;
    }
    std::string lastFont;
};

TEST(PrinterTextWidth, AsksTheInstalledPrinterAndGivesMinusOneWithoutOne)
{
    FixedPitchPrinter printer;
    setPrinterText(&printer);
    EXPECT_EQ(printerTextWidth(660, 11, "Courier New"), 60);
    EXPECT_EQ(printer.lastFont, "Courier New");
    // Takes the pointer to the local printer away before it goes out of scope; the next call then
    // has no printer to ask.
    setPrinterText(nullptr);
    EXPECT_EQ(printerTextWidth(660, 11, "Courier New"), -1);
}

} // namespace
} // namespace tamrin
