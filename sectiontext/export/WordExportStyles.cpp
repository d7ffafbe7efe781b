#include "sectiontext/export/WordExportStyles.h"

#include "sectiontext/export/RtfCharTable.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/export/WordExportRTFSettings.h"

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
    return row == 2 || index == 0 ? 1 : 0;
}

constexpr int kNoteColumn[3] = {22, 5, 5};
constexpr int kTitleColumn[3] = {22, 5, 5};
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

} // namespace

std::vector<std::string> WordExportStyles::build(const Inputs& in)
{
    in_ = in;
    row_ = in.settings->layoutChoice;
    if (row_ < 0 || row_ > 2)
        row_ = 0;
    base_ = in.secondFormat ? 0 : indentColumn(row_, 0);

    const auto& st = *in.settings;
    const std::string& f = st.textFont;
    std::vector<std::string> out;
    fontTable(out);
    out.push_back("{\\stylesheet{\\widctlpar \\f4" + st.size3Text + " \\snext0 Normal;}");
    out.push_back("{\\*\\cs10 \\additive Default Paragraph Font;}");
    out.push_back("{\\s17\\nowidctlpar " + f + st.size3Text + " \\sbasedon0\\snext17 FontBase;}");
    specNoteStyle(out);
    titleStyle(out);
    levelStyles(out);
    out.push_back("{\\s31\\nowidctlpar" + st.headerFont + st.size1Text
                  + (in.options->headerBold ? "\\b" : "") + " \\sbasedon17\\snext31 RixHdr;}");
    partNameStyle(out);
    otherStyle(out);
    out.push_back("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;");
    out.push_back("\\red0\\green255\\blue0;");
    out.push_back("\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;");
    out.push_back("\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;");
    out.push_back("\\red0\\green128\\blue0;\\red128\\green0\\blue128;\\red128\\green0\\blue0;");
    out.push_back("\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}");
    infoBlock(out);
    if (in.outline)
        listTable(out);
    return out;
}

void WordExportStyles::fontTable(std::vector<std::string>& out) const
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
int WordExportStyles::levelSpaceBefore() const
{
    const auto& st = *in_.settings;
    if (in_.secondFormat && (row_ == 2 || in_.outline))
        return 10 * st.size3;
    if (!in_.secondFormat && in_.outline)
        return 10 * st.size2;
    return 0;
}

void WordExportStyles::specNoteStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const int column = kNoteColumn[row_];
    noteLeft_ = (column - base_) * kTwipsPerColumn;
    noteTab_ = (in_.secondFormat ? column - base_ : column + 5 - base_) * kTwipsPerColumn;
    entries_[SpecNote] = "\\s18" + indents(0, noteLeft_, levelSpaceBefore(), 0) + "\\nowidctlpar";
    out.push_back("{" + entries_[SpecNote] + rtfWord("\\tx", noteTab_) + " " + st.textFont + st.size3Text
                  + (in_.options->specNoteHidden ? "\\v" : "") + " \\sbasedon17\\snext18 SpecNote;}");
}

void WordExportStyles::titleStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    int before = 0;
    int after = 0;
    if (in_.secondFormat && row_ == 2) {
        titleTabTwips_ = titleHanging_ = titleLeft_ = 720;
        before = 10 * st.size2;
    } else if (in_.secondFormat) {
        titleTabTwips_ = 720;
        titleHanging_ = titleLeft_ = 1440;
        after = in_.outline ? 0 : 10 * st.size3;
    } else {
        titleHanging_ = 0;
        titleLeft_ = (kTitleColumn[row_] - base_) * kTwipsPerColumn;
        before = in_.outline ? 10 * st.size2 : 0;
    }
    std::string& entry = entries_[in_.secondFormat ? TitleSecond : Title];
    entry = "\\s19" + indents(-titleHanging_, titleLeft_, before, after) + (in_.secondFormat ? "\\keepn" : "")
            + "\\nowidctlpar";
    const std::string tabs = in_.secondFormat ? rtfWord("\\tx", titleTabTwips_) : st.titleTab;
    out.push_back("{" + entry + (in_.outline ? " \\ls1\\ilvl1 " : " ") + st.textFont + st.size1Text
                  + emphasis(op.articleBold, op.articleUnderlined) + tabs + " \\sbasedon17\\snext19"
                  + (in_.outline ? " RixTitle;}" : " Title;}"));
}

void WordExportStyles::levelStyles(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    for (int n = 1; n <= kLevels; ++n) {
        const int column = indentColumn(row_, n - 1 + levelShift(row_, n - 1));
        levelHanging_[n] = (column - indentColumn(row_, n - 1)) * kTwipsPerColumn;
        levelLeft_[n] = (column - base_) * kTwipsPerColumn;
        levelTab_[n] = (indentColumn(row_, n - 1 + (in_.secondFormat ? 0 : 1)) - base_) * kTwipsPerColumn;
        const int before = n == 1 ? levelSpaceBefore() : 0;
        std::string& entry = entries_[FirstLevel - 1 + n];
        entry = indents(-levelHanging_[n], levelLeft_[n], before, 0);
        std::string line = rtfWord("{\\s", 20 + n) + entry + "\\nowidctlpar" + rtfWord("\\tx", levelTab_[n]);
        if (in_.outline && n <= 6)
            appendRtfWord(line, "\\ls1\\ilvl", n + 1);
        line += " " + st.textFont + st.size3Text;
        appendRtfWord(line, " \\sbasedon17\\snext", 20 + n);
        appendRtfWord(line, " P", n);
        out.push_back(line + ";}");
    }
}

void WordExportStyles::partNameStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    partLeft_ = (kPartColumn[row_] - base_) * kTwipsPerColumn;
    partTab_ = partLeft_ + 720;
    int before;
    if (in_.secondFormat) {
        if (row_ == 2)
            before = st.size1 * 20;
        else
            before = in_.outline ? (st.size1 + st.size3) * 10 : st.size1 * 10;
    } else {
        before = in_.outline ? 10 * st.size1 : 0;
    }
    entries_[PartName] = "\\s32" + indents(0, partLeft_, before, 0) + "\\nowidctlpar";
    out.push_back("{" + entries_[PartName] + rtfWord("\\tx", partTab_) + " \\keepn\\nowidctlpar "
                  + (in_.outline ? "\\ls1\\ilvl0 " : "") + st.textFont + st.size1Text
                  + emphasis(op.partNameBold, op.partNameUnderlined) + " \\sbasedon17\\snext32 PartName;}");
}

void WordExportStyles::otherStyle(std::vector<std::string>& out)
{
    const auto& st = *in_.settings;
    entries_[Other] = "\\s33\\nowidctlpar" + indents(0, 0, row_ == 2 ? 10 * st.size3 : 0, 0);
    out.push_back("{" + entries_[Other] + " " + st.textFont + st.size3Text + " \\sbasedon17\\snext33 Other;}}");
}

void WordExportStyles::infoBlock(std::vector<std::string>& out) const
{
    out.push_back("{\\info{\\title " + in_.chars->translate(in_.settings->title) + "}{\\keywords "
                  + (in_.outline ? "OutlineNumbers" : "ManualNumbers") + "}{\\doccomm Generated by Orvane Inc.}"
                  + (in_.secondFormat ? "{\\*\\category CSCFormat}}" : "{\\*\\category RixFormat}}"));
}

void WordExportStyles::listTable(std::vector<std::string>& out) const
{
    const auto& st = *in_.settings;
    const auto& op = *in_.options;
    const std::string& f = st.textFont;
    const std::string tail = "\\chbrdr\\brdrnone\\brdrcf1 \\chshdng0\\chcfpat1\\chcbpat1\\fbias0 ";
    out.push_back("{\\*\\listtable{\\list\\listtemplateid-724983987");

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
    out.push_back("{\\*\\listoverridetable{\\listoverride\\listid9837987398\\listoverridecount0\\ls1}}");
}

} // namespace tamrin
