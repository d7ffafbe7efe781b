// rixtool mas FILE.sgm [fr]: a master file converted to the stored line text
// of its sections, written to standard output byte for byte as it is laid
// out, the master read piece by piece: memory stays the same however large
// the master. With RIXTOOL_THREADS=2 or more, and a second processor free, a
// long master's sections are read on one thread while another lays out the
// one before. Warnings go to standard error; a conversion that lost text or
// converted nothing writes what it has and exits 1.
#include "tools/MasterConversion.h"
#include "tools/OrderedFileRun.h"

namespace {

int convertMaster(const rixtool::Args& a)
{
    std::string out;
    tamrin::ProcessRequest request;
    request.output = &out;
    request.sink = [](std::string_view piece) { std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())); };
    request.keepSummaries = false; // nothing here shows them
    // One thread unless asked: reading on one thread and laying out on another
    // was measured slower than one thread on the 8-core virtual machine of
    // bench/whole_process.sh (0.24 s against 0.17 s for 1,500 sections).
    request.threads = rixtool::threadsAsked() >= 2 ? tamrin::ConversionThreads::Auto : tamrin::ConversionThreads::One;
    return rixtool::runMasterConversion(a, "mas", request, [] {}, rixtool::MasterInput::Streamed);
}

} // namespace

static rixtool::Register reg("mas", {"mas FILE.sgm [fr]", "convert a master file to section line text (.mas)",
                                     convertMaster});
