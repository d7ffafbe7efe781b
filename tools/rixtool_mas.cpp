// rixtool mas FILE.sgm [fr]: a master file converted to the stored line text
// of its sections, written to standard output byte for byte as it is laid
// out, the master read piece by piece: memory stays the same however large
// the master. Where a second processor is free, a long master's sections are
// read on one thread while another lays out the one before. Warnings go to standard error; a conversion that lost text or
// converted nothing writes what it has and exits 1.
#include "tools/MasterConversion.h"

namespace {

int convertMaster(const rixtool::Args& a)
{
    std::string out;
    tamrin::ProcessRequest request;
    request.output = &out;
    request.sink = [](std::string_view piece) { std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())); };
    request.keepSummaries = false; // nothing here shows them
    request.threads = tamrin::ConversionThreads::Auto; // reading a few sections ahead of their layout
    return rixtool::runMasterConversion(a, "mas", request, [] {}, rixtool::MasterInput::Streamed);
}

} // namespace

static rixtool::Register reg("mas", {"mas FILE.sgm [fr]", "convert a master file to section line text (.mas)",
                                     convertMaster});
