// rixtool rtf FILE.mas: the RTF export of a section file on standard output.
#include "sectiontext/RtfSectionExport.h"
#include "tools/RixtoolCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// Section texts are small; anything far larger is not one.
constexpr std::streamoff kMaxSectionBytes = 64 * 1024 * 1024;

int runRtf(const rixtool::Args& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: rixtool rtf FILE.mas\n";
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary | std::ios::ate);
    if (!in) {
        std::cerr << "rixtool rtf: cannot open " << args[0] << "\n";
        return 1;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxSectionBytes) {
        std::cerr << "rixtool rtf: " << args[0] << " is not a section file (size)\n";
        return 1;
    }
    in.seekg(0);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A section laid out in the narrow indents reads as the second page layout.
    tamrin::SectionExportOptions options;
    const auto format = tamrin::readSectionFormat(text);
    options.cscPageLayout = options.cscLayout = format.ok && format.formatKind == 1 ? 1 : 0;
    const auto result = tamrin::exportSectionToRtf(text, options);
    if (!result.ok) {
        std::cerr << "rixtool rtf: " << args[0] << ": " << result.error << "\n";
        return 1;
    }
    for (const auto& line : result.lines)
        std::cout << line << '\n';
    return std::cout.good() ? 0 : 1;
}

rixtool::Register reg("rtf", {"rtf FILE.mas", "writes the RTF export of a section (line format) to standard output",
                              runRtf});

} // namespace
