// rixtool mas FILE.sgm [fr]: a master file converted to the stored line text
// of its sections, written to standard output byte for byte. Warnings go to
// standard error; a conversion that lost text or converted nothing writes
// what it has and exits 1.
#include "tools/MasterConversion.h"

namespace {

int convertMaster(const rixtool::Args& a)
{
    std::string out;
    tamrin::ProcessRequest request;
    request.output = &out;
    return rixtool::runMasterConversion(a, "mas", request, [&out] {
        std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    });
}

} // namespace

static rixtool::Register reg("mas", {"mas FILE.sgm [fr]", "convert a master file to section line text (.mas)",
                                     convertMaster});
