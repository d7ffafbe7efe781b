/*
 * Builds the RTF text that comes before a section's body, and the style strings that the body
 * repeats. PrologMaker fills a Made in a fixed order: font table, stylesheet, colours and, for
 * outline numbering, the list table; its last step joins entries and tabs that the style methods
 * have stored before. WordExportStyles::make takes a finished Made from a per-thread cache or has
 * a new one computed, then shares it read-only. The information line is made on each call and
 * takes the slot at infoAt when the lines are visited.
 */
#include "sectiontext/export/WordExportStyles.h"

#include "sectiontext/export/RtfCharTable.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/export/WordExportRTFSettings.h"

#include <tuple>
#include <utility>

namespace tamrin {

namespace {

constexpr int kTwipsPerColumn = 144;

// Paragraph indent columns of the line format, by layout row and index
// (level - 1); index 10 is the column after level 10.
int indentColumn(int row, int index)
{
    return (row == 0 ? 22 : 5) + 5 * index;
}

// Levels that start one indent further in (the paragraph number hangs).
int levelShift(int row, int index)
{
    // Level 1, and every level of row 2, wraps its text one step right of where its first line
    // starts; the other levels start and wrap at the same column.
    return row == 2 || index == 0 ? 1 : 0;
}

constexpr int kNoteColumn[3] = {22, 5, 5};
constexpr int kTitleColumn[3] = {22, 5, 5};
// Part names of rows 1 and 2 start at column 0, left of the first format's base column 5, so
// partLeft can be negative: (0 - 5) * 144 = -720.
constexpr int kPartColumn[3] = {22, 0, 0};

// "\fi%d\li%d\ri0\sb%d\sa%d"
std::string indents(int firstLine, int left, int before, int after)
{
    std::string s = rtfWord("\\fi", firstLine);
    appendRtfWord(s, "\\li", left);
    s += "\\ri0";
    appendRtfWord(s, "\\sb", before);
    appendRtfWord(s, "\\sa", after);
    return s;
}

std::string emphasis(int bold, int underlined)
{
    return std::string(bold ? "\\b" : "") + (underlined ? "\\ul" : "");
}

using Made = WordExportStyles::Made;
using Inputs = WordExportStyles::Inputs;

// Computes the prolog of a set of inputs.
class PrologMaker {
public:
    PrologMaker(const Inputs& in, Made& made);
    void make();

private:
    enum Entry {
        TitleSecond = WordExportStyles::TitleSecond,
        Title = WordExportStyles::Title,
        PartName = WordExportStyles::PartName,
        Other = WordExportStyles::Other,
        SpecNote = WordExportStyles::SpecNote,
        FirstLevel = WordExportStyles::FirstLevel,
    };
    static constexpr int kLevels = WordExportStyles::kLevels;

    void fontTable(std::vector<std::string>& out) const;
    void specNoteStyle(std::vector<std::string>& out);
    void titleStyle(std::vector<std::string>& out);
    void levelStyles(std::vector<std::string>& out);
    void partNameStyle(std::vector<std::string>& out);
    void otherStyle(std::vector<std::string>& out);
    void listTable(std::vector<std::string>& out) const;
    void paragraphStarts();
    int levelSpaceBefore() const;

    const Inputs& in_;
    Made& m_;
    int row_ = 0;  // layout choice: row of the column tables
    int base_ = 0; // base column K
};

PrologMaker::PrologMaker(const Inputs& in, Made& made) : in_(in), m_(made)
{
    // Any other layout choice falls back to row 0, which keeps the index inside the three-entry
    // column tables.
    row_ = in.settings->layoutChoice;
    if (row_ < 0 || row_ > 2)
        row_ = 0;
    // The first format measures from the level-1 column, the second from column 0. A spec note in
    // row 0 is at (22 - 22) * 144 = 0 twips in the first and at 22 * 144 = 3168 in the second.
    base_ = in.secondFormat ? 0 : indentColumn(row_, 0);
}

void PrologMaker::make()
{
    const auto& st = *in_.settings;
    const std::string& f = st.textFont;
    std::vector<std::string>& out = m_.lines;
    fontTable(out);
    // The outer brace opened here stays open across the style methods; otherStyle closes it.
    out.push_back("{\\stylesheet{\\widctlpar \\f4" + st.size3Text + " \\snext0 Normal;}");
    out.push_back("{\\*\\cs10 \\additive Default Paragraph Font;}");
    out.push_back("{\\s17\\nowidctlpar " + f + st.size3Text + " \\sbasedon0\\snext17 FontBase;}");
    specNoteStyle(out);
    titleStyle(out);
    levelStyles(out);
    out.push_back("{\\s31\\nowidctlpar" + st.headerFont + st.size1Text
                  + (in_.options->headerBold ? "\\b" : "") + " \\sbasedon17\\snext31 RixHdr;}");
    partNameStyle(out);
    otherStyle(out);
    // The empty item before the first colour is index 0, the automatic colour, so black is colour
    // 1, which the list table uses.
    out.push_back("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;");
    out.push_back("\\red0\\green255\\blue0;");
    out.push_back("\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;");
    out.push_back("\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;");
    out.push_back("\\red0\\green128\\blue0;\\red128\\green0\\blue128;\\red128\\green0\\blue0;");
    out.push_back("\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}");
    // The information line names the section: made for each (infoLine).
    m_.infoAt = out.size();
    out.emplace_back();
    if (in_.outline)
        listTable(out);
    paragraphStarts();
}

// Every paragraph repeats its style's properties: made once here.
void PrologMaker::paragraphStarts()
{
    const char* tablePrefix = in_.secondFormat ? "" : "\\intbl";
    m_.specNoteStart = "\\pard\\plain" + m_.entries[SpecNote] + tablePrefix + rtfWord("\\tx", m_.noteTab);
    for (int level = 1; level <= kLevels; ++level) {
        std::string& start = m_.paragraphStarts[static_cast<std::size_t>(level)];
        // Level entries hold indents without a style number, so it is added here: level 3 becomes
        // \s23, the number levelStyles gives it.
        start = rtfWord("\\pard\\plain\\s", 20 + level);
        // List levels 0 and 1 belong to part names and titles, so paragraph level 1 starts at
        // \ilvl2.
        if (in_.outline)
            appendRtfWord(start, "\\ls1\\ilvl", level + 1);
        start += m_.entries[FirstLevel - 1 + level] + "\\nowidctlpar" + tablePrefix
                 + rtfWord("\\tx", m_.levelTab[static_cast<std::size_t>(level)]);
    }
}

void PrologMaker::fontTable(std::vector<std::string>& out) const
{
    const auto& st = *in_.settings;
    out.push_back("{\\rtf1\\ansi \\deff11\\deflang1033");
    out.push_back("{\\fonttbl");
    out.push_back("{" + st.mainFont + "\\fmodern\\fcharset0\\fprq1 " + in_.chars->translate(st.fontName) + ";}");
    if (!st.altFontName.empty())
        out.push_back("{" + st.altFont + "\\fmodern\\fcharset0\\fprq1 " + in_.chars->translate(st.altFontName) + ";}");
    out.push_back("}");
}

// Space above a spec note and a level-1 paragraph.
int PrologMaker::levelSpaceBefore() const
{
    const auto& st = *in_.settings;
    // Sizes are half points of 10 twips each, so 10 * size is the height of one line: size3 = 20
    // gives 200 twips, which is 10 points.
    if (in_.secondFormat && (row_ == 2 || in_.outline))
        return 10 * st.size3;
    if (!in_.secondFormat && in_.outline)
        return 10 * st.size2;
    return 0;
}

void PrologMaker::specNoteStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const int column = kNoteColumn[row_];
    m_.noteLeft = (column - base_) * kTwipsPerColumn;
    // In the second format the tab is at the note's own left edge; in the first it is 5 columns
    // further, for row 0 (22 + 5 - 22) * 144 = 720 twips.
    m_.noteTab = (in_.secondFormat ? column - base_ : column + 5 - base_) * kTwipsPerColumn;
    m_.entries[SpecNote] = "\\s18" + indents(0, m_.noteLeft, levelSpaceBefore(), 0) + "\\nowidctlpar";
    out.push_back("{" + m_.entries[SpecNote] + rtfWord("\\tx", m_.noteTab) + " " + st.textFont + st.size3Text
                  + (in_.options->specNoteHidden ? "\\v" : "") + " \\sbasedon17\\snext18 SpecNote;}");
}

void PrologMaker::titleStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    int before = 0;
    int after = 0;
    // Hanging equals left in both second-format cases, so the title's first line starts at 0 and
    // wrapped lines at 720 or 1440.
    if (in_.secondFormat && row_ == 2) {
        m_.titleTabTwips = m_.titleHanging = m_.titleLeft = 720;
        before = 10 * st.size2;
    } else if (in_.secondFormat) {
        m_.titleTabTwips = 720;
        m_.titleHanging = m_.titleLeft = 1440;
        after = in_.outline ? 0 : 10 * st.size3;
    } else {
        m_.titleHanging = 0;
        m_.titleLeft = (kTitleColumn[row_] - base_) * kTwipsPerColumn;
        before = in_.outline ? 10 * st.size2 : 0;
    }
    std::string& entry = m_.entries[in_.secondFormat ? TitleSecond : Title];
    entry = "\\s19" + indents(-m_.titleHanging, m_.titleLeft, before, after) + (in_.secondFormat ? "\\keepn" : "")
            + "\\nowidctlpar";
    const std::string tabs = in_.secondFormat ? rtfWord("\\tx", m_.titleTabTwips) : st.titleTab;
    out.push_back("{" + entry + (in_.outline ? " \\ls1\\ilvl1 " : " ") + st.textFont + st.size1Text
                  + emphasis(op.articleBold, op.articleUnderlined) + tabs + " \\sbasedon17\\snext19"
                  + (in_.outline ? " RixTitle;}" : " Title;}"));
}

void PrologMaker::levelStyles(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    for (int n = 1; n <= kLevels; ++n) {
        // The hanging distance leads from the text column back to the first line. In row 0 of the
        // second format, level 1 has left 27 * 144 = 3888 and hanging 720; level 2 has left 3888
        // and hanging 0.
        const int column = indentColumn(row_, n - 1 + levelShift(row_, n - 1));
        m_.levelHanging[n] = (column - indentColumn(row_, n - 1)) * kTwipsPerColumn;
        m_.levelLeft[n] = (column - base_) * kTwipsPerColumn;
        // The second format puts the tab where the first line starts, the first format one step
        // later: level 1 of row 0 gives 22 * 144 = 3168 and (27 - 22) * 144 = 720.
        m_.levelTab[n] = (indentColumn(row_, n - 1 + (in_.secondFormat ? 0 : 1)) - base_) * kTwipsPerColumn;
        const int before = n == 1 ? levelSpaceBefore() : 0;
        std::string& entry = m_.entries[FirstLevel - 1 + n];
        entry = indents(-m_.levelHanging[n], m_.levelLeft[n], before, 0);
        std::string line = rtfWord("{\\s", 20 + n) + entry + "\\nowidctlpar" + rtfWord("\\tx", m_.levelTab[n]);
        if (in_.outline && n <= 6)
            appendRtfWord(line, "\\ls1\\ilvl", n + 1);
        line += " " + st.textFont + st.size3Text;
        appendRtfWord(line, " \\sbasedon17\\snext", 20 + n);
        appendRtfWord(line, " P", n);
        out.push_back(line + ";}");
    }
}

void PrologMaker::partNameStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    m_.partLeft = (kPartColumn[row_] - base_) * kTwipsPerColumn;
    m_.partTab = m_.partLeft + 720;
    int before;
    // With sizes 24 and 20, row 2 gets two title lines above, 480 twips; otherwise an outline gets
    // a title line plus a text line, 440, and manual numbering one title line, 240.
    if (in_.secondFormat) {
        if (row_ == 2)
            before = st.size1 * 20;
        else
            before = in_.outline ? (st.size1 + st.size3) * 10 : st.size1 * 10;
    } else {
        before = in_.outline ? 10 * st.size1 : 0;
    }
    m_.entries[PartName] = "\\s32" + indents(0, m_.partLeft, before, 0) + "\\nowidctlpar";
    out.push_back("{" + m_.entries[PartName] + rtfWord("\\tx", m_.partTab) + " \\keepn\\nowidctlpar "
                  + (in_.outline ? "\\ls1\\ilvl0 " : "") + st.textFont + st.size1Text
                  + emphasis(op.partNameBold, op.partNameUnderlined) + " \\sbasedon17\\snext32 PartName;}");
}

void PrologMaker::otherStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    m_.entries[Other] = "\\s33\\nowidctlpar" + indents(0, 0, row_ == 2 ? 10 * st.size3 : 0, 0);
    // The second closing brace ends the stylesheet, so this style has to stay the last one
    // written.
    out.push_back("{" + m_.entries[Other] + " " + st.textFont + st.size3Text + " \\sbasedon17\\snext33 Other;}}");
}

// Defines one list of nine levels: 0 for part names, 1 for titles, 2 to 8 for paragraph levels 1
// to 7. Each level names the style it numbers, and paragraphs refer to the list by \ls1 and \ilvl.
void PrologMaker::listTable(std::vector<std::string>& out) const
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    const std::string& f = st.textFont;
    const std::string tail = "\\chbrdr\\brdrnone\\brdrcf1 \\chshdng0\\chcfpat1\\chcbpat1\\fbias0 ";
    out.push_back("{\\*\\listtable{\\list\\listtemplateid-724983987");

    // \leveltext starts with the length of its text and \levelnumbers gives the number's position
    // in it. "PART " plus the number is 6 long with the number sixth, so a changed word needs both
    // values changed.
    std::string partText;
    if (row_ == 2)
        partText = "{\\leveltext\\'01\\'00;}{\\levelnumbers\\'01;}";
    else if (in_.french)
        partText = "{\\leveltext\\'08PARTIE \\'00;}{\\levelnumbers\\'08;}";
    else
        partText = "{\\leveltext\\'06PART \\'00;}{\\levelnumbers\\'06;}";
    out.push_back("{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow2\\levelstartat1"
                  "\\levelspace0\\levelindent0"
                  + partText + "\\b0\\i0" + f + st.size1Text + emphasis(op.partNameBold, op.partNameUnderlined) + tail
                  + "\\s32\\fi0\\li0\\keepn }");

    out.push_back(std::string("{")
                  + (row_ == 2 ? "\\listlevel\\levelnfc22\\levelnfcn22\\leveljc0\\leveljcn0\\levelfollow2\\levelstartat1"
                               : "\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow2\\levelstartat1")
                  + "\\levellegal\\levelspace0\\levelindent0{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}"
                    "\\b0\\i0"
                  + f + st.size1Text + st.titleTab + emphasis(op.articleBold, op.articleUnderlined) + tail
                  + "\\s19\\fi0\\li0 }");

    // List level j numbers paragraph level j - 1, hence style j + 19: j = 3 is \s22, with first
    // line -720 and both left edge and tab at 1440.
    for (int j = 2; j <= 8; ++j) {
        const int hanging = j == 2 ? 0 : -720;
        const int left = j == 2 ? 0 : (j - 1) * 720;
        std::string line = "{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                           "\\levelspace0\\levelindent0{\\leveltext\\'02.\\'0";
        appendRtfWord(line, "", j);
        line += ";}{\\levelnumbers\\'02;}\\b0\\i0" + f + st.size3Text + tail;
        appendRtfWord(line, "\\s", j + 19);
        appendRtfWord(line, "\\fi", hanging);
        appendRtfWord(line, "\\li", left);
        appendRtfWord(line, "\\jclisttab\\tx", (j - 1) * 720);
        out.push_back(line + " }");
    }
    out.push_back("{\\listname ORVWORD;}\\listid9837987398}}");
    // The override ties \ls1, the number paragraphs carry, to the list, so both lines must have
    // the same \listid.
    out.push_back("{\\*\\listoverridetable{\\listoverride\\listid9837987398\\listoverridecount0\\ls1}}");
}



void infoLine(const Inputs& in, std::string& out)
{
    out = "{\\info{\\title " + in.chars->translate(in.settings->title) + "}{\\keywords "
          + (in.outline ? "OutlineNumbers" : "ManualNumbers") + "}{\\doccomm Generated by Orvane Inc.}"
          + (in.secondFormat ? "{\\*\\category CSCFormat}}" : "{\\*\\category RixFormat}}");
}

// What a prolog depends on, but the title and the character table.
struct PrologKey {
    WordExportRTFSettings settings;
    SectionExportOptions options;
    bool secondFormat = false;
    bool outline = false;
    bool french = false;
};

// Every setting and option that PrologMaker reads has to be listed here: one left out would let
// find return a prolog made for a different value. The tuple holds references, so it is valid only
// while both arguments live.
auto prologFields(const WordExportRTFSettings& st, const SectionExportOptions& op)
{
    return std::tie(st.mainFont, st.altFont, st.headerFont, st.textFont, st.fontName, st.altFontName, st.size1,
                    st.size2, st.size3, st.size1Text, st.size3Text, st.titleTab, st.layoutChoice, op.headerBold,
                    op.specNoteHidden, op.articleBold, op.articleUnderlined, op.partNameBold, op.partNameUnderlined);
}

bool sameInputs(const PrologKey& key, const Inputs& in)
{
    return key.secondFormat == in.secondFormat && key.outline == in.outline && key.french == in.french
           && prologFields(key.settings, key.options) == prologFields(*in.settings, *in.options);
}

// The prologs made last in this thread: an export meets a handful of
// formats and languages, each for many sections.
class PrologCache {
public:
    std::shared_ptr<const Made> find(const Inputs& in) const
    {
        for (const auto& [key, made] : entries_)
            if (sameInputs(key, in))
                return made;
        return nullptr;
    }
    void add(const Inputs& in, std::shared_ptr<const Made> made)
    {
        // At 16 entries the one added first goes. A hit in find does not move an entry back, so
        // this is order of making, not of last use.
        if (entries_.size() >= kEntries)
            entries_.erase(entries_.begin());
        PrologKey key{*in.settings, *in.options, in.secondFormat, in.outline, in.french};
        // None of these four fields is compared by prologFields; clearing them keeps the cache
        // from holding on to titles and header objects.
        key.settings.title.clear();
        key.options.title.clear();
        key.options.headerLayout = nullptr;
        key.options.headerTexts = nullptr;
        entries_.emplace_back(std::move(key), std::move(made));
    }

private:
    static constexpr std::size_t kEntries = 16;
    std::vector<std::pair<PrologKey, std::shared_ptr<const Made>>> entries_;
};

} // namespace

// Nothing made yet: no lines, every entry empty.
WordExportStyles::WordExportStyles()
{
    // The accessors dereference made_ without a check, so a new object needs a Made too; all new
    // objects share this one.
    static const std::shared_ptr<const Made> none = std::make_shared<const Made>();
    made_ = none;
}

void WordExportStyles::make(const Inputs& in, bool reuse)
{
    // Only the shared table is the same from section to section.
    reuse = reuse && in.chars == &sharedRtfCharTable();
    thread_local PrologCache cache;
    std::shared_ptr<const Made> made = reuse ? cache.find(in) : nullptr;
    if (!made) {
        auto fresh = std::make_shared<Made>();
        PrologMaker(in, *fresh).make();
        made = std::move(fresh);
        if (reuse)
            cache.add(in, made);
    }
    // Set only once the new Made is complete, so an exception while making it leaves the previous
    // prolog in place.
    made_ = std::move(made);
    infoLine(in, info_);
}

std::vector<std::string> WordExportStyles::build(const Inputs& in, bool reuse)
{
    make(in, reuse);
    std::vector<std::string> lines;
    forEachLine([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace tamrin
