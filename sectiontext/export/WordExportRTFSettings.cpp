/*
 * Turns the title width and the font choice into ready RTF control words.
 */
#include "sectiontext/export/WordExportRTFSettings.h"

#include "sectiontext/export/RtfCharTable.h"

namespace tamrin {

void WordExportRTFSettings::setTabStop(int n)
{
    // Column 29 would already reach 3744 + 144 * 29 = 7920, so wider titles stop there.
    const int twips = n <= 28 ? 3744 + 144 * n : 7920;
    headerTab2 = rtfWord("\\tx", twips);
}

void WordExportRTFSettings::chooseFonts()
{
    if (!altFontName.empty()) {
        headerFont = textFont = altFont;
        size1 = size3 = 2 * altFontSize;
    } else {
        headerFont = textFont = mainFont;
        size1 = 24;
        size3 = 20;
    }
    size2 = size1;
    size1Text = rtfWord("\\fs", size1);
    size3Text = rtfWord("\\fs", size3);
}

} // namespace tamrin
