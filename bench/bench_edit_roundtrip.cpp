// Opening a 200 KB SGML section for editing (conversion to line text and the
// working file) and taking the edit back as a new version.
#include "platform/AppSingletons.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tamrin;

// A master section of about `bytes` bytes: many paragraphs with sub-paragraphs.
std::string generatedMaster(std::size_t bytes)
{
    std::string s = "<!doctype rix>\n<sect ID=\"S011100\"><header><no>01&nbsp;11&nbsp;00</no><title><eng>Summary of "
                    "Work</eng><fr>Sommaire des travaux</fr></title></header>\n<aprvldt>2009-03-15</aprvldt>\n"
                    "<sectcon>\n<general>\n";
    // The size is tested before each whole paragraph is added, so the text passes the requested
    // size by less than one paragraph plus the closing tags. A size smaller than the opening lines
    // gives a section with no paragraphs.
    for (int i = 1; s.size() < bytes; ++i) {
        s += "<para><title><eng>Article " + std::to_string(i) + "</eng><fr>Article " + std::to_string(i) +
             "</fr></title>\n<text><eng>Work of this article comprises the supply and installation of the products "
             "listed, complete with accessories.</eng><fr>Les travaux du pr&eacute;sent article comprennent la "
             "fourniture et l'installation des produits.</fr></text>\n<SubPara><text><eng>Provide samples before "
             "ordering.</eng><fr>Fournir des &eacute;chantillons.</fr></text></SubPara>\n</para>\n";
    }
    s += "</general>\n</sectcon>\n</sect>\n";
    return s;
}

// Stores one generated section, then times pairs of createSectionEditFile and closeSection on it.
// Nothing writes to the working file between the two calls, so the time is that of opening and
// closing, with no editing in it.
void BM_EditRoundTripOfSgmlSection(benchmark::State& state)
{
    RixPIO store;
    ChkPoint chk(store);
    // Declared after chk so that it is destroyed first, while the checkpoint object it points to
    // still exists.
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    // A project file in the private temporary folder, removed when discarded.
    if (store.createProject(0, slot, 0, 0, false, {}, true) != err::Ok) {
        state.SkipWithError("no project");
        return;
    }
    SectionEntry e;
    e.sourceType = 1;
    e.level = 2;
    setShortNumber(e, "011100");
    setTitle(e, "Summary of Work");
    codenum master = kNoSection;
    const std::string sgml = generatedMaster(200 * 1024);
    if (store.addSectionBuffer(slot, e, "011100.sgm", master, sgml, false, nullptr, 0) != err::Ok) {
        state.SkipWithError("no section");
        return;
    }
    for (auto _ : state) {
        std::string file;
        // Each round opens the same master code again; the code received in fresh is not carried
        // into the next round, so all rounds start from the same SGML text.
        if (store.createSectionEditFile(master, file, 0, 1) != err::Ok) {
            state.SkipWithError("edit refused");
            // Leaves the loop instead of returning, so the project is still discarded below.
            break;
        }
        codenum fresh = kNoSection;
        if (store.closeSection(master, fresh, false, false) != err::Ok) {
            state.SkipWithError("close refused");
            break;
        }
        benchmark::DoNotOptimize(fresh);
    }
    (void)store.discardProject(slot); // cleanup
    // Counts the SGML source once a round, although it is both opened and closed: 20 rounds of at
    // least 204,800 bytes make 4,096,000 bytes or a little more.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sgml.size()));
}
// The fixed count keeps the library from choosing its own number of rounds, and so limits how much
// work piles up in the one project they share.
BENCHMARK(BM_EditRoundTripOfSgmlSection)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
