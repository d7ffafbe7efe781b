// The header side of the document import: the document's page-header lines
// are analysed with the header engine for the section number and language,
// and written as the section's header record under a marker line.
#include "store/import/WordImportMeta.h"

#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocMetaType.h"
#include "store/import/DocImprt.h"
#include "store/headers/HDRUtils.h"

#include <algorithm>

namespace tamrin {
namespace {

constexpr std::size_t kRuleWidth = 72;
constexpr int kUnknownLanguage = 2;

// A first header line that is the marker line: a letter, "-", and no word
// "Section" in it.
bool isMarkerLine(std::string_view text)
{
    return (text.size() > 1 && text[1] == '-') ||
           (text.find("Sect") == std::string_view::npos && text.find("SECT") == std::string_view::npos);
}

int markerLanguage(std::string_view marker)
{
    if (marker.find("RIX") != std::string_view::npos)
        return 0;
    if (marker.find("Lum") != std::string_view::npos)
        return 1;
    return kUnknownLanguage;
}

// The header reader keeps "\tab" marks so that the analysis can split
// columns there. The written header puts each column where the document's
// tab stops put it, on a grid of 144 twips a character (the exporter's);
// past the last stop, or with none, two blanks stand for the tab.
std::string withTabColumns(std::string_view text, const std::vector<RTFParse::TabStop>& stops)
{
    constexpr std::string_view kTab = "\\tab";
    constexpr int kTwipsPerColumn = 144;
    std::size_t tab = text.find(kTab);
    std::string out(text.substr(0, tab));
    while (tab != std::string_view::npos) {
        const std::size_t from = tab + kTab.size();
        tab = text.find(kTab, from);
        const std::string_view column = text.substr(from, tab == std::string_view::npos ? tab : tab - from);
        std::size_t start = out.size() + 2;
        for (const RTFParse::TabStop& stop : stops) {
            const std::size_t at = static_cast<std::size_t>(stop.twips / kTwipsPerColumn);
            if (at > WordImportMeta::kMaxHeaderChars)
                break; // beyond any header line
            if (at <= out.size())
                continue;
            start = stop.right ? std::max(out.size() + 1, at - std::min(at, column.size())) : at;
            break;
        }
        out.resize(start, ' ');
        out += column;
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::vector<std::string> WordImportMeta::collectHeaderLines()
{
    std::vector<std::string> lines;
    std::string text;
    std::size_t length = 0;
    while (document_.DocHdr(kParagraphBuffer - 1, text, length, true) >= 0) {
        if (text.empty() || lines.size() >= static_cast<std::size_t>(kMaxHeaderSlots))
            continue;
        text.resize(std::min(text.size(), kMaxHeaderChars));
        lines.push_back(codePages().ansiToOemText(text));
    }
    if (lines.empty())
        lines = placeholderHeaderLines(french());
    return lines;
}

void WordImportMeta::analyseImportHeader()
{
    const std::vector<std::string> lines = collectHeaderLines();

    HDRUtils engine;
    engine.layoutType = headerLayoutType_;
    engine.language = kUnknownLanguage;
    engine.reset();
    std::vector<std::string> analysed = lines;
    if (headerLayoutType_ == 1 && isMarkerLine(lines.front())) {
        // The placeholder's marker is not the document's: it leaves the
        // project's language as it is.
        if (lines != placeholderHeaderLines(french()))
            engine.language = markerLanguage(lines.front());
        analysed.erase(analysed.begin());
    }

    bool custom = false;
    HdrLayout layout = HdrLayout::makeDefault();
    if (analysed.size() > 3) {
        const auto [shortest, longest] = std::minmax_element(
            analysed.begin(), analysed.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        if (shortest->size() + 10 < longest->size()) {
            custom = true;
            layout.init();
            layout.changeLayoutType(headerLayoutType_, 3);
            layout.width = static_cast<std::uint8_t>(std::max(longest->size(), kRuleWidth));
            layout.resizeRows(static_cast<int>(analysed.size()), static_cast<int>(shortest - analysed.begin()) + 1);
            engine.loadLayoutGrid(&layout);
        }
    }
    engine.analyseHeaderLines(analysed);
    if (custom)
        engine.classifyLayout(layout);
    else
        engine.loadLayoutGrid(nullptr);
    const int rows = static_cast<int>(analysed.size());
    engine.setHdrDataIntoLayout(custom ? layout.itemCount : 5, rows, custom ? layout.width : static_cast<int>(kRuleWidth));

    sectionNumber_ = engine.headerLoaded ? engine.sectionNumberText() : std::string();
    // The placeholder header's number and title are no document's heading.
    const bool own = engine.headerLoaded && lines != placeholderHeaderLines(french());
    headingNumber_ = own ? sectionNumber_ : std::string();
    sectionTitle_ = own ? engine.sectionTitle() : std::string();
    if (engine.language != kUnknownLanguage)
        stateFlag = engine.language == 1 ? 1 : 0;
    writeHeaderRecords(lines);
}

void WordImportMeta::writeHeaderRecords(const std::vector<std::string>& lines)
{
    const bool ownMarker = isMarkerLine(lines.front());
    const std::string marker =
        ownMarker ? withTabColumns(lines.front(), document_.headerTabStops()) : (french() ? "A-Lum" : "A-RIX") + stripBlanksAndStops(sectionNumber_) + "++";
    const std::string rule(kRuleWidth, '_');
    setCurrentLine(0, marker);
    line.setAttributeLine(0x40, rule, 0);
    addRecord(element::Header, 0, 1, 0);
    for (std::size_t i = ownMarker ? 1 : 0; i < lines.size(); ++i) {
        std::string text = withTabColumns(lines[i], document_.headerTabStops());
        if (endsWith(text, "Page"))
            text += "  1";
        setCurrentLine(0, text);
        if (i + 1 == lines.size())
            line.setAttributeLine(0x40, rule, 0);
        appendLineToRecord(0, 1);
    }
}

} // namespace tamrin
