#pragma once
// The section header engine: recognises the format of a section file or
// buffer, reads the page header of a line-format section into header lines,
// item extents and texts, renders texts into the cells of a header layout and
// rebuilds a section text with a new header. An engine is built on the stack
// for one task (set language and layout type, reset, work, let it go).
#include "platform/StoreError.h"
#include "sectiontext/lineformat/AttrCell.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/headers/HdrTexts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tamrin {

// The form a section file or buffer holds.
using SectionFormat = int;
namespace sectionformat {
inline constexpr SectionFormat LineFormat = 0;
inline constexpr SectionFormat Sgml = 1;
inline constexpr SectionFormat Rtf = 2;
inline constexpr SectionFormat Word = 3;
inline constexpr SectionFormat WordPerfect = 4;
inline constexpr SectionFormat Template = 6; // an SGML section that is the new-section template
inline constexpr SectionFormat Unknown = 9;
} // namespace sectionformat

// A 0x0E byte inside a header text breaks it into lines.
inline constexpr char kHeaderLineMark = 0x0E;
inline constexpr char kHardBlank = static_cast<char>(0xB0);
// setHdrDataIntoLayout and storeRix1Header without texts to render.
inline constexpr int kNoHeaderLoaded = 167;

struct HeaderLines {
    static constexpr int kSlots = HdrLayout::kMaxRows;
    static constexpr int kChars = HdrLayout::kMaxWidth;
    using Line = std::array<char, kChars + 1>;

    std::uint16_t width = 76;
    std::array<int, kSlots> attributeFlags{};
    std::array<std::uint8_t, kSlots> attributeKinds{};
    std::array<Line, kSlots> attributeTexts{};
    Line ruleText{};
    std::array<Line, kSlots> lineTexts{};

    void clear();
};

// Where the header lies in a section text; record numbers count from 1.
struct HeaderExtent {
    int formatLineRecord = 0;
    int plainFirstLine = 0;
    int topRule = 0;
    int bottomRule = 0;
    int firstHeaderRecord = 0;
    int headerLineCount = 0;
};

class HDRUtils {
public:
    static constexpr int kGridRows = HdrLayout::kMaxRows;
    static constexpr int kGridColumns = HdrLayout::kMaxWidth;
    // Header reads look at this much of a file.
    static constexpr std::size_t kHeaderReadBytes = 960;
    static constexpr std::size_t kMinSectionBytes = 16;

    HDRUtils();

    // --- format detection ---
    int chkSectionFormat(const char* buffer, std::size_t length, SectionFormat& out, bool templateFlag);
    int chkSectionBuffer(const char* buffer, std::size_t length, SectionFormat& out);

    // --- layout ---
    void reset();
    void classifyLayout(const HdrLayout& layout);
    void loadLayoutGrid(const HdrLayout* layout);
    void markItemGrid();
    int itemCount() const { return layoutType == 2 ? 6 : 5; }

    // --- reading ---
    // The template flag counts only for the new-section template in the
    // program's folder. lineMarks: the lines of one item are joined with line
    // marks instead of blanks.
    bool readSectionFileHeader(const std::string& path, bool templateFlag, FormatLine* formatLine);
    // The same over the file's text already read (only its head is looked at).
    bool parseSectionFileHeader(const std::string& path, std::string_view fileText, bool templateFlag,
                                FormatLine* formatLine);
    bool parseSectionHeader(const std::string& path, std::string_view text, SectionFormat sectionFormat,
                            bool lineMarks, bool templateFlag);
    // The header of an imported document: columns split at "\tab" marks,
    // items refitted to the text, texts joined by blanks.
    void analyseHeaderLines(std::span<const std::string> lines);
    std::string sectionTitle() const;
    std::string sectionNumberText() const;
    // The rows the items of the loaded layout reach (at most the grid's).
    int layoutRows() const;

    // --- rendering and rebuilding ---
    int setHdrDataIntoLayout(int count, int rows, int width);
    // newText receives the rebuilt text; on a failure it is left as it was.
    int storeRix1Header(std::string* newText, std::string_view oldText, const HdrLayout& layout);

    // --- texts given by a caller (a new section's number, title and date) ---
    // Fills the texts of language (0 English, 1 French), each cut to its
    // field; second may be null. The three integers are kept as given.
    void setHeaderTexts(std::string_view projectName, std::string_view title, std::string_view number,
                        std::string_view pageText, std::string_view dateText, const std::string_view* second,
                        int first, int secondWord, int language, int third);

    // --- tokens (quoted file names) ---
    const char* setTokenText(std::string_view text);
    // position: 0 before the first call, -1 once no token is left.
    std::string nextQuotedToken(int& position) const;

    std::array<char, 256> tokenBuffer{};
    int headerLoaded = 0;
    int language = 0;
    SectionFormat format = sectionformat::Unknown;
    int layoutType = 0;
    int layoutKind = 0;
    std::array<HdrLayoutItem, HdrLayout::kCells> items{};
    std::array<std::array<char, kGridColumns + 1>, kGridRows> letterGrid{};
    HeaderLines headerLines;
    HeaderExtent extent;
    int headerLineCount = 0;
    int headerWidth = 0;
    HdrLayout workLayout;
    HdrTexts texts;
    // Set by setHeaderTexts: the caller's texts stand in for a header read.
    bool textsGiven = false;
    std::array<int, 3> givenWords{};

private:
    bool readLineFormatHeader(std::string_view text, bool lineMarks);
    bool readSgmlHeader(const std::string& path, std::string_view text);
    int readHeaderRecords(std::string_view text);
    void keepHeaderLine(int& slot, unsigned char kind, std::string_view text);
    void fitItemRowsToLines(int lines);
    void checkItemEdges(bool& edgeFailed, bool& blankFound) const;
    bool leftEdgeFails(int item, int row) const;
    bool rightEdgeFails(int item, int row) const;
    bool refitEdges();
    bool refitLeftEdge(int item);
    bool refitRightEdge(int item);
    bool refitBlanks();
    void extractTexts(bool lineMarks);
    // Edge check and refits, then the texts; the header counts as loaded.
    void fitItemsToText(bool alwaysBlankMode, bool lineMarks);
    void splitTabColumns();
    void placeInItem(std::string& line, int item, std::string_view text) const;
    int leftNeighbour(int item) const;
    int rightNeighbour(int item) const;
    std::string_view lineText(int row) const;
    char lineChar(int row, int column) const;
    void renderItem(int item, const std::string& text, int rows, int width, std::string& overflow);

    // Records of the text last read: the top rule (0 none) and the first
    // record after the header (its bottom rule included), so that a rebuild
    // skips exactly what the read took for the header.
    int topRuleRecord_ = 0;
    int headerEndRecord_ = 0;
};

// Header line tests of the reader: a page label ("page", blanks, a number)
// not at the line's start, and a ten-character date.
bool holdsPageLabel(std::string_view line);
bool holdsDate(std::string_view line);

// Characters of a font that fit a printed line: width in hundredths of an
// inch, through the application's printer (-1 without one).
int printerTextWidth(int width, int pointSize, std::string_view faceName);

// Cell operations of the rendering, shared with the header window.
// fitHeaderTextLines: true when the text's line marks can be kept for an
// item of lines x columns; when a part is too wide every mark becomes a blank.
bool fitHeaderTextLines(AttrCell* cells, int count, int lines, int columns);
// Copies the characters from position up to the next line mark (at most up to
// lastCell) into line; lineEnd is the index of the last one written (-1 none)
// and position moves past the mark. True when a further mark follows.
bool nextHeaderTextLine(int& lineEnd, int& position, int lastCell, char* line, const AttrCell* cells);

} // namespace tamrin
