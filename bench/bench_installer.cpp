// Installing a 1,000-section master issue for Word and Plus in both
// languages, beside exporting the same sections, in the same forms, into one
// folder: the run's own work (key maps, folders, stamps) should cost little
// beside the exports themselves.
#include "platform/testing/CapturingServices.h"
#include "platform/testing/TempFolder.h"
#include "projectview/installer/MasterInstallRun.h"
#include "projectview/testing/InstallerPackage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace tamrin;
namespace fs = std::filesystem;

// Both benchmarks start from a package of 1,000 sections that share one sample text, and both
// write four files per section: one through MasterInstallRun into separate trees, the other by
// calling exportSection itself for one flat folder. Each iteration deletes the output of the one
// before inside the timed loop, so deletion counts in both times. Each also stops with an error
// unless exactly 4,000 files were counted, so the two times compare equal amounts of work.
constexpr int kSections = 1000;

// slot stays 0 when the package can't be written or opened, and callers must test it before use.
// The folder is declared first so that it is destroyed last, after the store that opened a file in
// it.
struct Package {
    tamrin::testing::TempFolder folder{"tamrin-bench-install"};
    RixPIO store;
    int slot = 0;

    Package()
    {
        std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm", std::ios::binary);
        const std::string sgml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<tamrin::testing::PackageEntry> entries;
        // Names run from 100000 to 100999, and the second value cycles from 1 to 28: i = 27 gives
        // 28, i = 28 gives 1 again.
        for (int i = 0; i < kSections; ++i)
            entries.push_back({std::to_string(100000 + i), {1 + i % 28}});
        const std::string path = folder.path("RixLum_2010.spp");
        if (tamrin::testing::writeInstallerPackage(path, entries, sgml))
            slot = tamrin::testing::openInstallerPackage(store, path);
    }
};

void BM_InstallWordAndPlus(benchmark::State& state)
{
    fakes::ScopedCapture quiet;
    Package p;
    if (!p.slot) {
        state.SkipWithError("no package");
        return;
    }
    const std::string root = p.folder.path("tree/");
    for (auto _ : state) {
        fs::remove_all(root);
        InstallChoice c;
        c.products[installer::Word] = c.products[installer::Plus] = true;
        c.english = {root + "s/", root + "w/Rix2010/", "", root + "p/Rix2010/"};
        c.french = {"", root + "w/Lum2010/", "", root + "p/Lum2010/"};
        MasterInstallRun run(p.store, p.slot, c, nullptr);
        run.installMasters();
        // 1,000 sections by two products by two languages make 4,000 files; a run that wrote fewer
        // would look faster than it is.
        if (run.counts().written() != kSections * 4) {
            state.SkipWithError("files missing");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSections * 4);
}
BENCHMARK(BM_InstallWordAndPlus)->Unit(benchmark::kMillisecond);

// The same four files a section, exported into one folder.
void BM_ExportToOneFolder(benchmark::State& state)
{
    Package p;
    if (!p.slot) {
        state.SkipWithError("no package");
        return;
    }
    const std::string out = p.folder.path("flat/");
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        int written = 0;
        // Two languages by two kinds make four passes, each walking the sections from the first
        // code of the slot until findNextSection gives no section.
        for (int language = 0; language < 2; ++language)
            for (int kind : {2, 1})
                for (codenum code = makeCodenum(p.slot, 1, 1); !isNoSection(code);
                     code = p.store.findNextSection(code, false, SectAttrFilter::all())) {
                    SectionExportOptions o;
                    o.targetKind = kind;
                    o.language = language;
                    // The options keep only the address of this copy, so it has to live until
                    // exportSection returns.
                    HdrLayout layout = p.store.getSectionRecord(code).layout;
                    o.headerLayout = &layout;
                    std::string name;
                    // A success adds 1 and a failure 0, so a failed export doesn't stop the walk
                    // but shows in the count below.
                    written += p.store.exportSection(code, name, out, &o, true, 0, false, nullptr) == err::Ok;
                }
        if (written != kSections * 4) {
            state.SkipWithError("files missing");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSections * 4);
}
BENCHMARK(BM_ExportToOneFolder)->Unit(benchmark::kMillisecond);

} // namespace
