// The printer line-width measure through the PDF printer.
#include "platform/ui/QtPrinterText.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(QtPrinterText, CourierNewElevenPointOnSixHundredSixtyHundredthsIsSeventyTwo)
{
    QtPrinterText pdf(QtPrinterText::Source::Pdf);
    EXPECT_EQ(pdf.printerTextWidth(660, 11, "Courier New"), -1) << "no application, no printer";
    int argc = 1;
    char name[] = "platform_ui_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    EXPECT_EQ(pdf.printerTextWidth(660, 11, "Courier New"), 72);
    // Twice the width holds twice the characters.
    EXPECT_EQ(pdf.printerTextWidth(1320, 11, "Courier New"), 144);
}

TEST(QtPrinterText, ArithmeticRoundsAndRefusesAZeroCharacterWidth)
{
    EXPECT_EQ(printableCharacters(660, 600, 55), 72);   // 0.0917 inch "n" on a 600 dpi printer
    EXPECT_EQ(printableCharacters(660, 1200, 110), 72);
    EXPECT_EQ(printableCharacters(650, 600, 55), 71);   // 70.9 rounds up
    EXPECT_EQ(printableCharacters(660, 600, 0), -1);
    EXPECT_EQ(printableCharacters(660, 600, -3), -1);
}

} // namespace
} // namespace tamrin
