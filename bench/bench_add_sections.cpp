// Adding sections: a list file of 1,000 external sections into a project that
// saves each one at once, and Add Sections of 200 section files of 30 KB.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "projectview/adding/AddSectionsCommand.h"
#include "projectview/adding/SectionAdding.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tamrin;

// Binary mode keeps the CR LF line ends as they are in the file; a file that cannot be opened
// gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new project file that auto-saves, in a fresh store.
struct Project {
    // Throws when the project cannot be created, so a constructed Project has an open slot.
    // Auto-save is switched on last, once the slot number is known.
    explicit Project(const std::string& file) : chk(store), installed(&chk)
    {
        if (store.createProject(3, slot, 0, 1, false, file, true) != err::Ok)
            throw std::runtime_error("cannot create " + file);
        store.slot(slot).autoSave = 1;
    }
    // The order of these members matters: chk is built on store and installed on chk, and
    // destruction runs the other way, so neither is gone while a later one still refers to it.
    RixPIO store;
    ChkPoint chk;
    ScopedAppSingleton<ChkPoint> installed;
    int slot = 0;
};

void BM_ListFileOf1000ExternalSections(benchmark::State& state)
{
    testing::TempFolder dir{"tamrin-bench"};
    std::string list;
    // The product is reduced before the addition, and 999 * 7 = 6993 stays below 89999, so the
    // 1,000 numbers are distinct: 10000, 10007, up to 16993. The last column cycles through 0 to
    // 199.
    for (int i = 0; i < 1000; ++i)
        list += std::to_string(10000 + i * 7 % 89999) + "\tExternal section " + std::to_string(i) + "\t" +
                std::to_string(i % 200) + "\r\n";
    const std::string listFile = dir.path("list.txt");
    std::ofstream(listFile, std::ios::binary) << list;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The run number gives each iteration a project file of its own (list0.spp, list1.spp), so
        // no run starts on the file of the one before. Creating it stays outside the measured
        // time.
        auto p = std::make_unique<Project>(dir.path("list" + std::to_string(run++) + ".spp"));
        SectionAdding adding(p->store, p->slot);
        state.ResumeTiming();
        bool stopped = false;
        benchmark::DoNotOptimize(adding.addExternalSectionsFromList(listFile, stopped));
        if (stopped || adding.sectionCount() != 1000)
            state.SkipWithError("the list did not add 1,000 sections");
        state.PauseTiming();
        // The project is torn down while the clock is stopped, leaving only the adding itself in
        // the result.
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFileOf1000ExternalSections)->Unit(benchmark::kMillisecond);

void BM_AddSectionsOf200Files(benchmark::State& state)
{
    testing::TempFolder dir{"tamrin-bench"};
    const std::string master = readFile(std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/header_type1_en.mas");
    std::string body;
    // Fills up what the header leaves of 30 KB, overshooting by less than one line. The header
    // must be shorter than 30 KB, since the subtraction is unsigned.
    for (int line = 0; body.size() < 30 * 1024 - master.size(); ++line)
        body += "\x01Paragraph " + std::to_string(line) + " of a generated section, long enough to matter.\r\n";
    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) {
        files.push_back(dir.path("s" + std::to_string(i) + ".mas"));
        // The temporary stream closes at the end of the statement, so each file is fully written
        // before the timed loop reads it.
        std::ofstream(files.back(), std::ios::binary) << master << body;
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<Project>(dir.path("add" + std::to_string(run++) + ".spp"));
        SectionAdding adding(p->store, p->slot);
        state.ResumeTiming();
        // The return value is compared with the number of files, so a run that adds fewer is
        // reported as an error and not as a fast result.
        if (addSectionFiles(adding, files, nullptr) != 200)
            state.SkipWithError("not every file was added");
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddSectionsOf200Files)->Unit(benchmark::kMillisecond);

} // namespace
