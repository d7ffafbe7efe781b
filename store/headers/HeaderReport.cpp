/*
 * Builds a readable UTF-8 report of the header found in a section file. The start of the file is
 * read once here, to prove it readable and to name its format, and again by an HDRUtils engine
 * that parses the header. The engine's extent, line slots and texts are then written out one line
 * each. An unreadable file gives false with an error line; a file without a header still gives
 * true and a report that says so.
 */
#include "store/headers/HeaderReport.h"

#include "platform/CodePage1252.h"
#include "platform/FixedField.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/FileUtils.h"
#include "store/headers/HDRUtils.h"

#include <algorithm>

namespace tamrin {

namespace {

const char* formatName(SectionFormat format)
{
    switch (format) {
    case sectionformat::LineFormat: return "line format";
    case sectionformat::Sgml: return "SGML section";
    case sectionformat::Rtf: return "RTF document";
    case sectionformat::Word: return "Word document";
    case sectionformat::WordPerfect: return "WordPerfect document";
    case sectionformat::Template: return "SGML new-section template";
    default: return "unknown";
    }
}

// OEM bytes as UTF-8, with line marks shown as " | ".
std::string shown(std::string_view oem)
{
    std::string text = ansiToUtf8(codePages().oemToAnsiText(oem));
    std::string out;
    for (char c : text)
        out += c == kHeaderLineMark ? std::string(" | ") : std::string(1, c);
    return out;
}

} // namespace

bool describeSectionHeader(const std::string& path, int layoutType, int language, std::string& report)
{
    report.clear();
    std::string head;
    if (const StoreError rc = readFileIntoBuffer(path, head, HDRUtils::kHeaderReadBytes)) {
        report = "cannot read " + path + "; error=" + std::to_string(rc) + "\n";
        return false;
    }
    HDRUtils engine;
    // Language and layout are set before the read because readSgmlHeader picks its title fields by
    // language and the number of family title lines by layoutType.
    engine.language = language;
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType(layoutType == 2 ? 2 : 1, false);
    engine.classifyLayout(layout);
    engine.reset();
    const bool read = engine.readSectionFileHeader(path, false, nullptr);
    SectionFormat format = sectionformat::Unknown;
    // The format is detected separately, so the report can name it even when the read stopped
    // early, as it does for a file below the minimum size.
    engine.chkSectionFormat(head.data(), head.size(), format, false);
    report += "format: " + std::to_string(format) + " (" + formatName(format) + ")\n";
    // Both are tested, since the read also succeeds for formats whose header it does not parse.
    if (!read || !engine.headerLoaded) {
        report += format == sectionformat::LineFormat || format == sectionformat::Sgml ? "no header read\n"
                                                                                       : "no header in this format\n";
        return true;
    }
    const HeaderExtent& e = engine.extent;
    report += "extent: format line record " + std::to_string(e.formatLineRecord) + ", plain first line " +
              std::to_string(e.plainFirstLine) + ", top rule " + std::to_string(e.topRule) +
              ", first header record " + std::to_string(e.firstHeaderRecord) + ", header lines " +
              std::to_string(e.headerLineCount) + ", bottom rule " + std::to_string(e.bottomRule) + "\n";
    // The count is in slots, so a line that filled its slot is followed by an empty one.
    for (int i = 0; i < std::min(engine.headerLineCount, HeaderLines::kSlots); ++i)
        report += "line " + std::to_string(i + 1) + ": " +
                  shown(fieldText(engine.headerLines.lineTexts[static_cast<std::size_t>(i)])) + "\n";
    const bool french = language == 1;
    report += "project name: " + shown(fieldText(french ? engine.texts.projectNameFrench : engine.texts.projectNameEnglish)) + "\n";
    report += "section title: " + shown(engine.sectionTitle()) + "\n";
    // Shows the stored text beside the bare number, such as "Section 01330" with 01330, so a
    // wrongly extracted number is easy to spot.
    report += "section number: " + shown(fieldText(engine.texts.sectionNumber)) + " (number " +
              shown(engine.sectionNumberText()) + ")\n";
    report += "page: " + shown(fieldText(engine.texts.pageText)) + "\n";
    report += "date: " + shown(fieldText(engine.texts.date)) + "\n";
    report += "second project line: " + shown(fieldText(engine.texts.secondProjectLine)) + "\n";
    return true;
}

} // namespace tamrin
