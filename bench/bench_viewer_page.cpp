// The section viewer's step from a selected row to its page: the section and
// its previous version read from the store, compared, standards collected and
// linked through a technical-standards database, and the page written, for
// sections of 200, 2,000 and 10,000 lines. Goal: 2,000 lines under 100 ms.
#include "bench/BenchSetup.h"
#include "BenchStandardsDatabase.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "shell/viewer/ViewerPageLoader.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"
#include "platform/AppSingletons.h"

#include <benchmark/benchmark.h>


namespace {

using namespace tamrin;

std::string makeDatabase() { return bench::makeStandardsDatabase("tamrin-bench-viewer", 5000); }

// A section of about lines lines; every tenth paragraph differs between versions.
std::string body(int lines, int version)
{
    std::string text = std::string(1, '\0') + "SECTION 03 30 00\r\n" + std::string(1, '\0') + "\r\n";
    for (int p = 0; p < lines; ++p) {
        text += "\x01." + std::to_string(p + 1) + " Concrete to ASTM C" + std::to_string(p * 7 % 5000) + ", placed";
        if (p % 10 == 0)
            text += version ? " and cured as revised" : " as specified";
        text += ".\r\n";
    }
    return text;
}

void BM_ViewerPage(benchmark::State& state)
{
    static const std::string db = makeDatabase();
    const int lines = static_cast<int>(state.range(0));
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    SYSIO settings;
    int slot = 0;
    if (store.createProject(3, slot, 0, 1, false, {}, true) != err::Ok) {
        state.SkipWithError("no project");
        return;
    }
    SectionEntry e;
    e.level = 4;
    setShortNumber(e, "033000");
    setTitle(e, "Concrete");
    codenum first = kNoSection;
    bench::requireOk(store.addSectionBuffer(slot, e, "s.mas", first, body(lines, 0), false, nullptr, 0), "add the section");
    std::size_t prefix = 0;
    bench::requireOk(store.ZopenSection(first, 0, false, 0, false, false, &prefix, false), "open the section");
    const std::string text = openTextOf(store, first)->substr(0, prefix) + body(lines, 1);
    codenum second = kNoSection;
    bench::requireOk(store.zcloseSection(first, text, second, false), "store the second version");
    CDAOTechStandardsSet set(db);
    const ViewerBoxes boxes{true, true, false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        bench::requireOk(set.openOnStdIndex(), "open the standards index");
        const ViewerPage page = loadSectionPage(store, settings, second, false, boxes, &set, "https://store.example");
        set.closeSet();
        if (page.rc != err::Ok) {
            state.SkipWithError("no page");
            return;
        }
        bytes = page.lines.size();
    }
    state.counters["page_lines"] = static_cast<double>(bytes);
    (void)store.discardProject(slot); // cleanup
}
BENCHMARK(BM_ViewerPage)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
