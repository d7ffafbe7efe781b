#pragma once
// Fonts, sizes and tab stops of the RTF export, as RTF control words.
#include <string>

namespace tamrin {

class WordExportRTFSettings {
public:
    WordExportRTFSettings() = default;

    // Moves the second header tab to follow the section-title item of the
    // header layout (n = that item's width in columns).
    void setTabStop(int n);

    // Chooses font and sizes: the section's own font when altFontName is set,
    // else the standard font at 12/10 points.
    void chooseFonts();

    std::string title;         // document title, line marks already blanks
    int headerFormat = 0;
    int layoutChoice = 0;
    std::string mainFont = "\\f11";
    std::string altFont = "\\f12";
    std::string headerFont = "\\f11";
    std::string textFont = "\\f11";
    std::string fontName = "Courier New";
    std::string altFontName;
    int size1 = 24; // half points: titles, PART headings, closing option
    int size2 = 24;
    int size3 = 20; // paragraphs, spec notes, base styles
    std::string size1Text = "\\fs24";
    std::string size3Text = "\\fs20";
    int altFontSize = 0; // points
    int useTabStops = 1;
    std::string headerTab1 = "\\tx3744";
    std::string headerTab2 = "\\tx7920";
    std::string headerTab3 = "\\tx10080";
    std::string rightTab1 = "\\tqr\\tx10080";
    std::string rightTab2 = "\\tqr\\tx10224";
    std::string titleTab = "\\tx2592";
};

} // namespace tamrin
