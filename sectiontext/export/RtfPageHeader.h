#pragma once
// The section header as the page header of an RTF export: page setup, the
// header group, header lines built from the parsed header texts or aligned to
// tab stops from the stored header lines, and the PAGE field.
#include <array>
#include <string>
#include <vector>

namespace tamrin {

struct HdrLayout;
class RtfCharTable;
class WordExportRTFSettings;
struct SectionExportOptions;

// Item columns of a header layout, as the plain-line alignment reads them.
// Cells are numbered 1..8 as in the layout record; 0 means not in use.
struct RtfHeaderGrid {
    int type = 1;   // layout type byte (0 reads as 1)
    int width = 72; // header width in columns
    int rows = 3;
    std::array<int, 9> first{}; // first column of each cell
    std::array<int, 9> last{};  // last column of each cell
    std::array<int, 9> leftNeighbour{};

    // The cells of a stored layout (the default three-column one for none).
    static RtfHeaderGrid fromLayout(const HdrLayout* layout);
};

// The texts of a formatted header in the export language (OEM bytes).
struct RtfHeaderTexts {
    std::string projectName;
    std::string secondProjectLine;
    std::string sectionTitle;
    std::string sectionNumber;
    std::string pageText;
    std::string date;
};

// Stands for "\tab " in an aligned plain header line until the line is turned
// into RTF: a record's text never holds a line feed, and the character
// translation would otherwise escape the backslash of an inserted control word.
inline constexpr char kHeaderTabMark = '\n';
// Stands for the page number in a built header line (0x02 as in the framework).
inline constexpr char kPageNumberMark = '\x02';

class RtfPageHeader {
public:
    RtfPageHeader(const WordExportRTFSettings& settings, const SectionExportOptions& options,
                  const RtfCharTable& chars, bool secondFormat);

    void setGrid(const RtfHeaderGrid& grid) { grid_ = grid; }
    void setKeepFirstLine(bool keep) { keepFirstLine_ = keep; }

    std::vector<std::string> pageSetup() const;
    std::string trailer() const;
    std::string pageField(int n) const;

    // Formatted header: the RTF of header line lineNo (from 0), with
    // kPageNumberMark where the PAGE field goes; empty answer = no line.
    // The texts change in place (the project name may give up its second line).
    bool formattedLine(int lineNo, RtfHeaderTexts& texts, std::string& out) const;

    // Plain header: aligns one stored header line (OEM text, changed in place)
    // to the layout's items with kHeaderTabMark; counts the lines.
    void alignPlainLine(std::string& text, bool hasAttributes);

    int columnShift() const { return shift_; }
    int sectOffset() const { return sectOffset_; }

private:
    std::string piece(std::string_view oem) const;
    void tabBefore(std::string& text, int item, int shift) const;
    void deleteBeforeSect(std::string& text) const;
    void findSect(std::string& text);
    void trimColumn72(std::string& text, bool hasAttributes) const;

    const WordExportRTFSettings& settings_;
    const SectionExportOptions& options_;
    const RtfCharTable& chars_;
    bool secondFormat_;
    bool keepFirstLine_ = true;
    RtfHeaderGrid grid_;
    int lineCount_ = 0;
    int shift_ = 0;
    int sectOffset_ = 0;
};

} // namespace tamrin
