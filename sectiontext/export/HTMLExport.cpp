#include "sectiontext/export/HTMLExport.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/lineformat/IndentTable.h"
#include "sectiontext/util/EscapeMarkup.h"

#include <algorithm>
#include <array>

namespace tamrin {
namespace {

constexpr char kReplacementNull = 0x03;
constexpr char kHardSpace = static_cast<char>(0xB0);
constexpr char kJoinMark = static_cast<char>(0xB8);
constexpr std::string_view kBreak = "<br>";
constexpr std::string_view kHardBlank = "&nbsp;";

// Hard blanks are written many to a line: up to a paragraph's deepest
// indent they are one piece of a constant instead of one append each.
constexpr std::size_t kHardBlankRun = 16;
constexpr std::string_view kHardBlanks =
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
static_assert(kHardBlanks.size() == kHardBlankRun * kHardBlank.size());

// The lines of 1 to 16 hard blanks a paragraph's lines are indented by, each
// with its newline, one after another: a line goes into the page in one piece.
constexpr std::size_t hardBlankLineStart(std::size_t n)
{
    std::size_t at = 0;
    for (std::size_t k = 1; k < n; ++k) at += k * kHardBlank.size() + 1;
    return at;
}
constexpr auto kHardBlankLines = [] {
    std::array<char, hardBlankLineStart(kHardBlankRun + 1)> lines{};
    std::size_t at = 0;
    for (std::size_t n = 1; n <= kHardBlankRun; ++n) {
        for (std::size_t k = 0; k < n; ++k)
            for (const char c : kHardBlank) lines[at++] = c;
        lines[at++] = '\n';
    }
    return lines;
}();
// n from 1 to 16 hard blanks and a newline.
constexpr std::string_view hardBlankLine(std::size_t n)
{
    return {kHardBlankLines.data() + hardBlankLineStart(n), n * kHardBlank.size() + 1};
}
static_assert(hardBlankLine(2) == "&nbsp;&nbsp;\n" && hardBlankLine(16).substr(0, 96) == kHardBlanks);
constexpr std::string_view kBlankLine = "&nbsp;<br>\n";

// count hard blanks (none when count is not positive).
template <class Count>
[[gnu::always_inline]] inline void appendHardBlanks(std::string& out, Count count)
{
    while (count > 0) {
        const std::size_t n = std::min(static_cast<std::size_t>(count), kHardBlankRun);
        out.append(kHardBlanks.substr(0, n * kHardBlank.size()));
        count -= static_cast<Count>(n);
    }
}
#define TAMRIN_LAYOUT_TABLE \
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"font-family: Courier New; font-size: 8pt\">"

// The named characters of the stored code page; the rest of the high half
// goes through ANSI into UTF-8.
constexpr std::pair<int, std::string_view> kNamed[] = {
    {128, "&Ccedil;"}, {129, "&uuml;"}, {130, "&eacute;"}, {131, "&acirc;"}, {132, "&auml;"}, {133, "&agrave;"},
    {134, "&aring;"}, {135, "&ccedil;"}, {136, "&ecirc;"}, {137, "&euml;"}, {138, "&egrave;"}, {139, "&iuml;"},
    {140, "&icirc;"}, {141, "&igrave;"}, {142, "&Auml;"}, {143, "&Aring;"}, {144, "&Eacute;"}, {145, "&aelig;"},
    {146, "&AElig;"}, {147, "&ocirc;"}, {148, "&ouml;"}, {149, "&ograve;"}, {150, "&ucirc;"}, {151, "&ugrave;"},
    {152, "&yuml;"}, {153, "&Ouml;"}, {154, "&Uuml;"}, {155, "&cent;"}, {156, "&pound;"}, {157, "&yen;"},
    {160, "&aacute;"}, {161, "&iacute;"}, {162, "&oacute;"}, {163, "&uacute;"}, {164, "<sub>6</sub>"},
    {165, "<sub>5</sub>"}, {166, "<sub>4</sub>"}, {167, "<sub>3</sub>"}, {168, "<sub>2</sub>"}, {169, "<sub>1</sub>"},
    {170, "<sub>0</sub>"}, {173, "<sub>9</sub>"}, {171, "&frac12;"}, {172, "&frac14;"}, {174, "&laquo;"},
    {175, "&raquo;"}, {176, "&nbsp;"}, {255, "&nbsp;"}, {224, "<sup>0</sup>"}, {225, "<sup>1</sup>"},
    {226, "<sup>-</sup>"}, {228, "<sup>4</sup>"}, {229, "<sup>5</sup>"}, {230, "<sup>6</sup>"}, {231, "<sup>7</sup>"},
    {232, "<sup>8</sup>"}, {233, "<sup>9</sup>"}, {252, "<sup>3</sup>"}, {253, "<sup>2</sup>"}, {241, "&plusmn;"},
    {246, "&divide;"}, {248, "&deg;"}, {250, "&middot;"},
};

std::array<std::string, 256> buildByteTable()
{
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; ++c) {
        std::string& s = t[static_cast<std::size_t>(c)];
        if (c < 32)
            s = " ";
        else if (c < 128)
            s = escapeHtml(std::string(1, static_cast<char>(c)));
        else
            s = escapeHtml(ansiToUtf8(std::string(1, static_cast<char>(codePages().toAnsi(static_cast<std::uint8_t>(c))))));
    }
    t['['] = "<FONT COLOR=RED>[</FONT>";
    t[']'] = "<FONT COLOR=RED>]</FONT>";
    t['\''] = "'";
    // The mark of a word joined over a line end is not part of the text.
    t[static_cast<unsigned char>(kJoinMark)] = "";
    for (const auto& [byte, text] : kNamed) t[static_cast<std::size_t>(byte)] = text;
    return t;
}

// The tables are read for every run of a line: their accessors are inlined,
// so that a call costs the test of the guard alone.
[[gnu::always_inline]] inline const std::array<std::string, 256>& byteTable()
{
    static const std::array<std::string, 256> table = buildByteTable();
    return table;
}

// The bytes whose page text is the byte itself.
std::array<bool, 256> buildPlainBytes()
{
    std::array<bool, 256> p{};
    const auto& table = byteTable();
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = table[i].size() == 1 && static_cast<unsigned char>(table[i][0]) == i;
    return p;
}

[[gnu::always_inline]] inline const std::array<bool, 256>& plainBytes()
{
    static const std::array<bool, 256> plain = buildPlainBytes();
    return plain;
}

// The first byte at or after i that does not stand for itself (text.size():
// none); eight bytes a step, their looks combined without a branch each,
// while there are eight left.
inline std::size_t plainRunEnd(std::string_view text, std::size_t i, const std::array<bool, 256>& plain)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    while (i + 8 <= text.size() &&
           (plain[p[i]] & plain[p[i + 1]] & plain[p[i + 2]] & plain[p[i + 3]] & plain[p[i + 4]] & plain[p[i + 5]] &
            plain[p[i + 6]] & plain[p[i + 7]]))
        i += 8;
    while (i < text.size() && plain[p[i]]) ++i;
    return i;
}

// Each byte of OEM report text as a report shows it: escaped UTF-8 for a
// page, ANSI for a text report; same marks the bytes shown as themselves.
struct PieceBytes {
    std::array<std::string, 256> html, ansi;
    std::array<bool, 256> sameHtml{}, sameAnsi{};
};

const PieceBytes& pieceBytes()
{
    static const PieceBytes table = [] {
        PieceBytes t;
        for (int b = 0; b < 256; ++b) {
            const auto i = static_cast<std::size_t>(b);
            const std::string one(1, static_cast<char>(b));
            t.ansi[i] = std::string(1, static_cast<char>(codePages().toAnsi(static_cast<std::uint8_t>(b))));
            t.html[i] = escapeHtml(ansiToUtf8(t.ansi[i]));
            // Bytes read in context (breaks, joins, empty values, hard spaces) never go in a run.
            const bool special = one[0] == '<' || one[0] == kJoinMark || one[0] == kReplacementNull || one[0] == kHardSpace;
            t.sameHtml[i] = !special && t.html[i] == one;
            t.sameAnsi[i] = !special && t.ansi[i] == one;
        }
        return t;
    }();
    return table;
}

// One piece of OEM report text appended to out: line joins and empty values
// dropped, breaks read as blanks, hard spaces kept; escaped UTF-8 for a page,
// ANSI otherwise.
void appendReportPiece(std::string& out, std::string_view oem, bool html)
{
    const PieceBytes& bytes = pieceBytes();
    const auto& same = html ? bytes.sameHtml : bytes.sameAnsi;
    const auto& shown = html ? bytes.html : bytes.ansi;
    for (std::size_t i = 0; i < oem.size();) {
        const auto c = static_cast<unsigned char>(oem[i]);
        if (same[c]) {
            // Bytes shown as themselves go over as one run.
            std::size_t j = i + 1;
            while (j < oem.size() && same[static_cast<unsigned char>(oem[j])]) ++j;
            out.append(oem.data() + i, j - i);
            i = j;
        } else if (oem[i] == kJoinMark && oem.substr(i + 1, kBreak.size()) == kBreak) {
            i += 1 + kBreak.size();
        } else if (oem.substr(i, kBreak.size()) == kBreak) {
            out += ' ';
            i += kBreak.size();
        } else if (oem[i] == kReplacementNull) {
            ++i;
        } else if (oem[i] == kHardSpace) {
            out += html ? "&nbsp;" : " ";
            ++i;
        } else {
            out += shown[c];
            ++i;
        }
    }
}

// The page text of each ANSI byte (see pageText).
const std::array<std::string, 256>& pageBytes()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = escapeHtml(ansiToUtf8(std::string(1, static_cast<char>(b))));
        return t;
    }();
    return table;
}

std::string_view highlightClass(unsigned kind)
{
    switch (kind) {
    case 1: return "<span class=\"style2\">";
    case 2: return "<span class=\"style3\">";
    case 3: return "<span class=\"style4\">";
    default: return {};
    }
}

} // namespace

const std::string& HTMLExport::htmlOfByte(unsigned char byte) { return byteTable()[byte]; }

HTMLExport::HTMLExport(MyMetaList& list, std::string_view storeAddressSetting, bool newWindow)
    : DocExportMetaEmission(list.formatKind == 1 ? 1 : 0, 0),
      links_(storeAddressSetting.empty() ? std::nullopt : standardsStoreAddress(storeAddressSetting), newWindow)
{
    wrapMode = 1;
    joinContinuationLines = 0;
    // The page reads each display line where it stands in its record.
    copyDisplayLines = false;
    borrowMetaList(list);
}

HTMLExport::HTMLExport(int reportKind) : DocExportMetaEmission(0, reportKind), links_(std::nullopt, false)
{
    wrapMode = 1;
    joinContinuationLines = 0;
    output = std::make_unique<DEList>();
    elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
}

// Lines go out as they are: most are short constants, and a string made
// for each would cost an allocation per line.
void HTMLExport::add(std::string_view line) { handOver(line); }

void HTMLExport::addLine(std::string_view lineAndNewline)
{
    if (outputText && !currentStrings && !suppressNextLine) {
        outputText->append(lineAndNewline);
        ++linesOut;
        return;
    }
    add(lineAndNewline.substr(0, lineAndNewline.size() - 1));
}

void HTMLExport::add(const LineList& lines)
{
    if (suppressNextLine || outputText || currentStrings || !output) {
        for (std::string_view line : lines) handOver(line);
        return;
    }
    if (lines.empty()) return;
    output->lines.append(lines);
    output->lastAdded = output->lines.size() - 1;
    linesOut += static_cast<int>(lines.size());
}

std::string HTMLExport::pageText(std::string_view ansi) { return escapeHtml(ansiToUtf8(ansi)); }

void HTMLExport::beginDocument()
{
    add("<HTML><HEAD>");
    add("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    std::string style;
    if (outputOptions == kFindReport) {
        style = "<style type=\"text/css\">\n<!--\n";
        const std::pair<const char*, const char*> classes[] = {
            {"style2", "#CCCCFF"}, {"style3", "#FFFF99"}, {"style4", "#CCFFCC"}, {"style5", "#FF3333"}};
        for (const auto& [name, colour] : classes)
            style += std::string(".") + name + " {\n\tfont-weight: bold;\n\tcolor: #000000;\n\tbackground-color: " +
                     colour + ";\n}";
        style += "-->\n</style>\n";
    }
    add("<TITLE>\n</TITLE>" + style + "</HEAD><BODY><PRE style=\"font-family: Courier New; font-size: 8pt\">");
}

void HTMLExport::endDocument()
{
    layoutSwitch(9);
    add("</BODY></HTML>");
}

std::string HTMLExport::trailerText()
{
    add("</font></PRE>");
    layoutSwitch(secondFormat ? 4 : 2);
    return {};
}

void HTMLExport::layoutStep(int code, LayoutLines lines)
{
    const int kept = currentElement;
    startElement(code, 0);
    currentElement = kept;
    // Written into the page's text the group goes over in one piece; otherwise
    // (a list of lines, a line to drop) line by line.
    if (outputText && !currentStrings && !suppressNextLine) {
        outputText->append(lines.text);
        linesOut += lines.count;
        return;
    }
    for (std::size_t at = 0; at < lines.text.size();) {
        const std::size_t end = lines.text.find('\n', at);
        add(lines.text.substr(at, end - at));
        at = end + 1;
    }
}

void HTMLExport::closeTable(int code)
{
    layoutStep(code, "    </td>\n" "  </tr>\n" "</table>\n");
    tableOpen = false;
}

void HTMLExport::layoutSwitch(int requested)
{
    const int from = layoutState;
    // A wide table leaves the state at W with its table open: close it
    // before another layout opens one of its own.
    if (from == 0 && tableOpen && requested >= 0 && requested <= 3) closeTable(-25);
    switch (requested) {
    case 0:
        if (from == 1) layoutStep(-14, "    </td>\n" "    <td></td>\n" "  </tr>\n" "</table>\n");
        else if (from == 2) layoutStep(-15, "    </td>\n" "  </tr>\n" "</table>\n");
        else if (from == 3) layoutStep(-25, "    </td>\n" "  </tr>\n" "</table>\n");
        tableOpen = false;
        break;
    case 1:
        if (from == 1) layoutStep(-17, "    </td>\n" "    <td></td>\n" "  </tr>\n" "  <tr>\n" "    <td width=170 valign=top>\n");
        else if (from == 2) layoutStep(-18, "    </td>\n" "  </tr>\n" "  <tr>\n" "    <td width=170 valign=top>\n");
        else {
            if (from == 3) closeTable(-25);
            layoutStep(-16, TAMRIN_LAYOUT_TABLE "\n" "  <tr>\n" "    <td width=170 valign=top>\n");
        }
        tableOpen = true;
        break;
    case 2:
        if (from == 1) layoutStep(-20, "    </td>\n" "    <td>\n");
        else if (from != 2) {
            if (from == 3) closeTable(-25);
            layoutStep(-19, TAMRIN_LAYOUT_TABLE "\n" "  <tr>\n" "    <td width=170 valign=top></td>\n" "    <td>\n");
        }
        tableOpen = true;
        break;
    case 3:
        if (from != 3) {
            if (from == 1) layoutStep(-14, "    </td>\n" "    <td></td>\n" "  </tr>\n" "</table>\n");
            else if (from == 2) layoutStep(-15, "    </td>\n" "  </tr>\n" "</table>\n");
            layoutStep(-24, TAMRIN_LAYOUT_TABLE "\n" "  <tr>\n" "    <td valign=top>\n");
        }
        tableOpen = true;
        break;
    case 4:
        if (from == 0 && !tableOpen) {
            layoutStep(-13, TAMRIN_LAYOUT_TABLE "\n" "  <tr>\n" "    <td valign=top>\n");
            tableOpen = true;
        }
        layoutState = 0;
        return;
    case 9:
        // Only a table that is open is closed.
        if (tableOpen) {
            if (from == 1) layoutStep(-22, "    </td>\n" "    <td></td>\n" "  </tr>\n" "</table>\n");
            else layoutStep(from == 2 ? -23 : -21, "    </td>\n" "  </tr>\n" "</table>\n");
        }
        tableOpen = false;
        layoutState = -1;
        return;
    default:
        break;
    }
    layoutState = requested;
}

void HTMLExport::beginElement(int code, int first)
{
    if (code == element::BlankPart) {
        addLine(kBlankLine);
    } else if (code == element::BlankFull) {
        const std::string_view marks = currentMeta ? std::string_view(currentMeta->attributeText) : std::string_view();
        if (marks.empty()) {
            addLine(kBlankLine);
            return;
        }
        const auto underlined = static_cast<std::size_t>(std::count(marks.begin(), marks.end(), '_'));
        std::string& line = addLine_;
        line.clear();
        appendHardBlanks(line, marks.size() - underlined);
        line += "<U>";
        appendHardBlanks(line, underlined);
        line += "</U><br>";
        appendLine(line);
    } else if (code >= 1 && code <= 10) {
        const int shift = code == 1 ? 1 : 0;
        const int index = first ? code - 1 : code + shift - 1;
        const int column = indentColumn(secondFormat, index + 1);
        const int base = indentColumn(secondFormat, 1);
        const int blanks = column - base - 1;
        if (blanks > 0 && static_cast<std::size_t>(blanks) <= kHardBlankRun) {
            addLine(hardBlankLine(static_cast<std::size_t>(blanks)));
            return;
        }
        std::string& line = addLine_;
        line.clear();
        appendHardBlanks(line, blanks);
        appendLine(line);
    }
}

// The page's element text ends by dropping the line of its break (see
// endElementText): only a mark's end is left to go out, as a line of its own.
void HTMLExport::closeElement(int markCode)
{
    std::string& unused = addLine_;
    unused.clear();
    endElementText(unused, 255);
    suppressNextLine = 0;
    if (markCode == element::SpecNote || markCode == element::Option) addLine("</FONT>\n");
}

std::string HTMLExport::translateChar(unsigned char character) { return htmlOfByte(character); }

void HTMLExport::appendChar(std::string& out, unsigned char character) { out += byteTable()[character]; }

void HTMLExport::appendChars(std::string& out, std::string_view text)
{
    // Most of a line is bytes that stand for themselves: they go out as runs.
    const auto& table = byteTable();
    const auto& plain = plainBytes();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = plainRunEnd(text, i, plain);
        out.append(text.data() + i, j - i);
        if (j < text.size()) out += table[static_cast<unsigned char>(text[j++])];
        i = j;
    }
}

std::size_t HTMLExport::appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops)
{
    // One pass: runs of bytes that stand for themselves are copied whole, the
    // others translated where they stand, up to the first stop.
    const auto& table = byteTable();
    const auto& plain = plainBytes();
    std::size_t from = 0;
    std::size_t i = 0;
    while ((i = plainRunEnd(text, i, plain)) < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (stops[c]) break;
        out.append(text.data() + from, i - from);
        // A table's columns are runs of hard spaces: a run goes out at once.
        std::size_t same = 1;
        while (i + same < text.size() && text[i + same] == text[i]) ++same;
        const std::string& shown = table[c];
        if (same == 1)
            out += shown; // most often a single blank between words
        else if (shown == kHardBlank)
            appendHardBlanks(out, same);
        else
            for (std::size_t k = 0; k < same; ++k) out += shown;
        from = i += same;
    }
    out.append(text.data() + from, i - from);
    return i;
}

unsigned char HTMLExport::changeAttributes(std::string& out, unsigned char previous, unsigned char next, int flush)
{
    if ((previous & 0xFF) == (next & 0xFF)) return previous;
    bool opened = false;
    const bool wasUnderlined = previous & AttrUnderline, underlined = next & AttrUnderline;
    const bool wasBold = previous & AttrBold, bold = next & AttrBold;
    if (wasUnderlined && !underlined) out += "</U>";
    if (underlined && !wasUnderlined) {
        out += "<U>";
        opened = true;
    }
    if (wasBold && !bold) out += "</B>";
    if (bold && !wasBold) {
        out += "<B>";
        opened = true;
    }
    if (opened && flush) {
        add(out);
        out.clear();
    }
    return next;
}

void HTMLExport::beginMark(std::string& out, int markCode)
{
    if (markCode == element::SpecNote) out += "<FONT COLOR=BLUE>";
    else if (markCode == element::Option) out += "<FONT COLOR=RED>";
}

int HTMLExport::endMark(std::string& out, int markCode)
{
    if (markCode != element::SpecNote && markCode != element::Option) return 0;
    out += "</FONT>";
    return 1;
}

void HTMLExport::beginElementText(std::string&, unsigned char attribute, int)
{
    // Deeper than the stack: the nesting is counted so that the pops stay paired.
    if (unsavedAttributes > 0 || !pushAttribute(attribute)) ++unsavedAttributes;
}

unsigned char HTMLExport::endElementText(std::string& out, unsigned char attribute)
{
    unsigned char saved = 255;
    if (unsavedAttributes > 0) --unsavedAttributes;
    else saved = attributeDepth > 0 ? popAttribute() : 255;
    suppressNextLine = 1;
    if (attribute == 255) return saved;
    changeAttributes(out, attribute, saved == 255 ? 0 : saved, 0);
    return saved;
}

void HTMLExport::beginChangeMark()
{
    if (!currentMeta) return;
    if (currentMeta->compareStatus == 5) add("<strike><font color=\"#800080\">");
    else if (currentMeta->compareStatus == 4) add("<font color=\"#006600\"><strong><em>");
}

void HTMLExport::endChangeMark()
{
    if (!currentMeta) return;
    if (currentMeta->compareStatus == 5) add("</font></strike>");
    else if (currentMeta->compareStatus == 4) add("</em></strong></font>");
}

void HTMLExport::attributesChanged(std::string& out, unsigned char attribute) { changeAttributes(out, attribute, 0, 0); }

void HTMLExport::indent(std::string& out, int width) { appendHardBlanks(out, 4 - width); }

void HTMLExport::beginLink(std::string& out, const LinkSpan& span)
{
    if (span.kind == LinkKind::Underline) {
        out += "<U>";
        return;
    }
    LinkSpan page = span;
    page.title = ansiToUtf8(span.title);
    out += links_.begin(page);
}

void HTMLExport::endLink(std::string& out, const LinkSpan& span)
{
    out += span.kind == LinkKind::Underline ? "</U>" : StandardLinkMarkup::end();
}

int HTMLExport::nextDisplayLine()
{
    const int more = MetaData::nextDisplayLine();
    // A title's line joins are not shown.
    if (more && currentMeta && (currentMeta->type == MetaCSCTtl || currentMeta->type == MetaRixTtl)) {
        if (!copyDisplayLines) lineText.assign(displayText());
        std::erase(lineText, kJoinMark);
        showLineText();
    }
    return more;
}

// ---------------------------------------------------------------- reports

namespace {

// Fixed lines of the reports' tables, made once: a find over a project
// writes them some hundred thousand times.
LineList fixedLines(std::initializer_list<std::string_view> lines)
{
    LineList group;
    for (std::string_view line : lines) group.push_back(line);
    return group;
}

} // namespace

void HTMLExport::appendOutputOf(const HTMLExport& other)
{
    if (output && other.output) output->appendList(*other.output);
}

void HTMLExport::reportBanner(std::string_view title, std::string_view)
{
    static const LineList open = fixedLines(
        {"<table border=\"4\" width=\"100%\" style=\"background-color: #FFCC99\" cellspacing=\"0\" height=\"48\" cellpadding=\"0\">",
         "  <tr>"});
    static const LineList close = fixedLines({"  </tr>", "</table>"});
    add(open);
    add("    <td width=\"100%\" height=\"42\" align=\"center\"><font size=\"5\"><b>" + pageText(title) + "</b></font></td>");
    add(close);
}

void HTMLExport::reportSectionHeading(std::string_view number, std::string_view title, std::uint32_t highlight)
{
    std::string shown = pageText(title);
    const std::size_t start = highlight & 0xFFFF;
    const std::size_t length = (highlight >> 16) & 0xFF;
    if (highlight != 0 && start >= 1 && start - 1 + length <= title.size()) {
        const std::string_view open = (highlight >> 24) == 2 ? "<span class=\"style3\">" : "<span class=\"style2\">";
        shown = pageText(title.substr(0, start - 1)) + std::string(open) + pageText(title.substr(start - 1, length)) +
                "</span>" + pageText(title.substr(start - 1 + length));
    }
    static const LineList open = fixedLines(
        {"<table border=\"2\" width=\"100%\" style=\"background-color: #66FF66\" cellspacing=\"1\" height=\"24\" cellpadding=\"1\">",
         "  <tr bordercolor=\"#66FF66\">", "    <td width=23 ></td>"});
    static const LineList close = fixedLines({"  </tr>", "</table>"});
    add(open);
    add("    <td width=140 ><font size=\"3\"><b>" + pageText(number) + "</b></font></td>");
    add("    <td><font size=\"3\"><b>" + shown + "</b></font></td>");
    add(close);
}

void HTMLExport::reportBlankLines(int n)
{
    for (int k = 0; k < n; ++k) add("<br>");
}

void HTMLExport::reportResourceText(int stringId)
{
    if (stringId > 0) add(pageText(loadString(stringId)));
}

void HTMLExport::reportSeparator()
{
    static const LineList lines = fixedLines({"<table width=\"100%\" border=\"1\" bgcolor=\"#80CC80\">",
                                              "  <tr bordercolor=\"#80CC80\">", "    <td height=\"1\"></td>",
                                              "  </tr>", "</table>"});
    add(lines);
}

void HTMLExport::reportOccurrenceCount(int stringId, int count, std::string_view text, std::string_view text2)
{
    if (stringId > 0) {
        add(formatMessage(pageText(loadString(stringId)), {std::to_string(count), pageText(text), pageText(text2)}));
        return;
    }
    static const LineList open = fixedLines(
        {"<table border=\"1\" width=\"100%\" style=\"background-color: #80CC80\" cellspacing=\"1\" height=\"18\" cellpadding=\"1\">",
         "  <tr bordercolor=\"#80CC80\">", "    <td width=46 ></td>"});
    static const LineList close = fixedLines({"  </tr>", "</table>"});
    add(open);
    add("    <td><font size=\"2\"><b>" + std::to_string(count) + " occurrences of '" + pageText(text) +
        "':</b></font></td>");
    add(close);
}

void HTMLExport::reportNoOccurrences(const std::string* text)
{
    const std::string caption = text ? "no occurrences of '" + pageText(*text) + "'." : "no occurrences.";
    add("<table border=\"0\" width=\"100%\" style=\"background-color: #80CC80\" cellspacing=\"1\" height=\"18\" cellpadding=\"1\">");
    add("  <tr>");
    add("    <td width=46 ></td>");
    add("    <td><font size=\"2\"><b>" + caption + "</b></font></td>");
    add("  </tr>");
    add("</table>");
}

void HTMLExport::reportGreySeparator()
{
    static const LineList lines = fixedLines({"<table width=\"100%\" border=\"0\" bgcolor=\"#CCCCCC\">", "  <tr>",
                                              "    <td height=\"1\"></td>", "  </tr>", "</table>"});
    add(lines);
}

std::string HTMLExport::markedLine(std::string_view oem, const std::vector<std::uint32_t>& hits, bool marks)
{
    std::string out;
    appendMarkedLine(out, oem, hits, marks);
    return out;
}

void HTMLExport::appendMarkedLine(std::string& out, std::string_view oem, const std::vector<std::uint32_t>& hits,
                                  bool marks)
{
    // Spans are found on the raw text; the pieces between them are escaped.
    // The hits of a line mostly come in order already, and need no copy.
    auto byStart = [](std::uint32_t a, std::uint32_t b) { return (a & 0xFFFF) < (b & 0xFFFF); };
    std::vector<std::uint32_t> sorted;
    const std::vector<std::uint32_t>* ordered = &hits;
    if (!std::is_sorted(hits.begin(), hits.end(), byStart)) {
        sorted = hits;
        std::sort(sorted.begin(), sorted.end(), byStart);
        ordered = &sorted;
    }
    std::size_t at = 0;
    for (std::uint32_t hit : *ordered) {
        const std::size_t start = hit & 0xFFFF;
        const std::size_t length = (hit >> 16) & 0xFF;
        if (start < 1 || start - 1 < at || start - 1 + length > oem.size()) continue; // overlapping or outside
        appendReportPiece(out, oem.substr(at, start - 1 - at), marks);
        const std::string_view piece = oem.substr(start - 1, length);
        if (length == 1 && piece[0] == kReplacementNull) {
            out += marks ? "<span class=\"style5\">[]</span>" : "[]";
        } else {
            const std::string_view open = marks ? highlightClass(hit >> 24) : std::string_view();
            out += open;
            appendReportPiece(out, piece, marks);
            if (!open.empty()) out += "</span>";
        }
        at = start - 1 + length;
    }
    appendReportPiece(out, oem.substr(std::min(at, oem.size())), marks);
}

void HTMLExport::reportOccurrence(std::string_view label, std::string_view oemLineText, std::string_view oemNoteText,
                                  const std::vector<std::uint32_t>& hits, bool replaceButton)
{
    if (hits.empty()) return;
    // The varying lines are put together in one kept buffer, not in temporaries.
    std::string& t = reportLine_;
    static const LineList open =
        fixedLines({"<table width=\"100%\" border=\"0\">", "  <tr>", "    <td width=\"46\"></td>",
                    "    <td width=\"114\" align=\"left\" valign=\"top\">", "      <table width=\"100%\" border=\"0\">",
                    "        <tr>"});
    static const LineList labelEnd = fixedLines({"        </tr>"});
    static const LineList button =
        fixedLines({"        </tr>", "        <tr>", "          <td align=\"left\">",
                    "            <input type=\"button\" name=\"ReplaceText\" id=\"ReplaceText\" value=\"Replace\">",
                    "          </td>", "        </tr>"});
    static const LineList labelClose = fixedLines({"      </table>", "    </td>"});
    static const LineList close = fixedLines({"  </tr>", "</table>"});
    add(open);
    t.assign("          <td><font size=\"2\"><span valign=\"top\"><B>");
    const auto& page = pageBytes();
    for (char c : label) t += c == '\n' ? std::string_view("<br>") : std::string_view(page[static_cast<unsigned char>(c)]);
    t += "</B></span></font>";
    if (!oemNoteText.empty()) {
        t += "<br><font size=\"1\">";
        appendReportPiece(t, oemNoteText, true);
        t += "</font>";
    }
    t += "</td>";
    add(t);
    add(replaceButton ? button : labelEnd);
    add(labelClose);
    t.assign("    <td><font size=\"2\">");
    appendMarkedLine(t, oemLineText, hits, true);
    t += "</font></td>";
    add(t);
    add(close);
}

} // namespace tamrin
