// rixtool rtf FILE.mas...: the RTF export of each section file on standard
// output, one after another, as the .rtf file would hold it.
#include "sectiontext/export/RtfSectionExport.h"
#include "tools/OrderedFileRun.h"
#include "tools/RixtoolCommand.h"

#include <atomic>
#include <iostream>
#include <vector>

namespace {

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
        rixtool::errors() << "rixtool rtf: " << path << ": " << result.error << "\n";
        return false;
    }
    return true;
}

// A file that cannot be exported is named and passed over; the rest go on.
int runRtf(const rixtool::Args& args)
{
    if (args.empty()) {
        std::cerr << "usage: rixtool rtf FILE.mas...\n";
        return 2;
    }
    // The files are exported side by side; each worker keeps its file buffer.
    const rixtool::RunShape shape = rixtool::runShape(args.size());
    std::vector<std::string> texts(shape.workers);
    std::atomic<bool> failed{false};
    rixtool::runInOrder(
        args.size(), shape,
        [&](unsigned worker, std::size_t file, rixtool::FileOutput& output) {
            if (!exportOne(args[file], texts[worker], output.out)) failed = true;
        },
        std::cout, std::cerr);
    return std::cout.good() && !failed ? 0 : 1;
}

rixtool::Register reg("rtf", {"rtf FILE.mas...", "writes the RTF export of each section (line format) to standard output",
                              runRtf});

} // namespace
