// rixtool rtf FILE.mas...: the RTF export of each section file on standard
// output, one after another, as the .rtf file would hold it.
#include "sectiontext/export/RtfSectionExport.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

namespace {

// The file texts go out in blocks of about this size.
constexpr std::size_t kOutputBlock = std::size_t{1} << 20;

void flush(std::string& out)
{
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
}

bool exportOne(const std::string& path, std::string& text, std::string& out)
{
    if (!rixtool::readInputFile(path, text, rixtool::kMaxSectionBytes))
        return false;
    // A section laid out in the narrow indents reads as the second page layout.
    tamrin::SectionExportOptions options;
    const auto format = tamrin::readSectionFormat(text);
    options.cscPageLayout = options.cscLayout = format.ok && format.formatKind == 1 ? 1 : 0;
    const auto result = tamrin::appendSectionRtfFileText(text, options, out);
    if (!result.ok) {
        std::cerr << "rixtool rtf: " << path << ": " << result.error << "\n";
        return false;
    }
    if (out.size() >= kOutputBlock)
        flush(out);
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
    std::string out;
    out.reserve(2 * kOutputBlock);
    bool failed = false;
    for (const std::string& path : args)
        failed |= !exportOne(path, text, out);
    flush(out);
    return std::cout.good() && !failed ? 0 : 1;
}

rixtool::Register reg("rtf", {"rtf FILE.mas...", "writes the RTF export of each section (line format) to standard output",
                              runRtf});

} // namespace
