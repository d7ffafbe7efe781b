// rixtool rtf FILE.mas...: the RTF export of each section file on standard
// output, one after another, as the .rtf file would hold it.
#include "sectiontext/export/RtfSectionExport.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

namespace {

bool exportOne(const std::string& path, std::string& text)
{
    if (!rixtool::readInputFile(path, text, rixtool::kMaxSectionBytes))
        return false;
    // A section laid out in the narrow indents reads as the second page layout.
    tamrin::SectionExportOptions options;
    const auto format = tamrin::readSectionFormat(text);
    options.cscPageLayout = options.cscLayout = format.ok && format.formatKind == 1 ? 1 : 0;
    const auto result = tamrin::exportSectionToRtf(text, options);
    if (!result.ok) {
        std::cerr << "rixtool rtf: " << path << ": " << result.error << "\n";
        return false;
    }
    const std::string rtf = tamrin::rtfFileText(result.lines);
    std::cout.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
    return true;
}

// A file that cannot be exported is named and passed over; the rest go on.
int runRtf(const rixtool::Args& args)
{
    if (args.empty()) {
        std::cerr << "usage: rixtool rtf FILE.mas...\n";
        return 2;
    }
    std::string text;
    bool failed = false;
    for (const std::string& path : args)
        failed |= !exportOne(path, text);
    return std::cout.good() && !failed ? 0 : 1;
}

rixtool::Register reg("rtf", {"rtf FILE.mas...", "writes the RTF export of each section (line format) to standard output",
                              runRtf});

} // namespace
