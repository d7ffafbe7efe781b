// rixtool rtf FILE.mas: the RTF export of a section file on standard output,
// as the .rtf file would hold it.
#include "sectiontext/export/RtfSectionExport.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

namespace {

int runRtf(const rixtool::Args& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: rixtool rtf FILE.mas\n";
        return 2;
    }
    std::string text;
    if (!rixtool::readInputFile(args[0], text, rixtool::kMaxSectionBytes))
        return 1;
    // A section laid out in the narrow indents reads as the second page layout.
    tamrin::SectionExportOptions options;
    const auto format = tamrin::readSectionFormat(text);
    options.cscPageLayout = options.cscLayout = format.ok && format.formatKind == 1 ? 1 : 0;
    const auto result = tamrin::exportSectionToRtf(text, options);
    if (!result.ok) {
        std::cerr << "rixtool rtf: " << args[0] << ": " << result.error << "\n";
        return 1;
    }
    const std::string rtf = tamrin::rtfFileText(result.lines);
    std::cout.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
    return std::cout.good() ? 0 : 1;
}

rixtool::Register reg("rtf", {"rtf FILE.mas", "writes the RTF export of a section (line format) to standard output",
                              runRtf});

} // namespace
