// A header change over a project of 500 line-format sections with auto-save
// on: every section becomes a new version under one checkpoint and both the
// new and the replaced versions are written at once (target: 2 s).
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "projectview/headers/HeaderChange.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace tamrin;

constexpr int kSections = 500;

// Reads the header lines from the test data and adds 400 lines of 76 bytes, about 30 KB, so that
// each version written has a realistic size.
std::string headedText()
{
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/store/tests/data/header_type1_en.mas", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A section of ordinary length under the header.
    for (int i = 0; i < 400; ++i)
        text += "\x01" "    .1   Apply each coat at the spreading rate the manufacturer requires.\r\n";
    return text;
}

// Times applyChange alone. The project is built anew for each iteration, because a change leaves
// its sections already carrying the new header text.
void BM_HeaderChange500(benchmark::State& state)
{
    const std::string text = headedText();
    for (auto _ : state) {
        state.PauseTiming();
        testing::TempFolder folder{"tamrin-bench"};
        RixPIO store;
        // The checkpoint object is both installed for the whole program and handed to HeaderChange
        // below, so the two must be the same one.
        ChkPoint chk(store);
        ScopedAppSingleton<ChkPoint> installed(&chk);
        int slot = 0;
        if (store.createProject(0, slot, 0, 1, false, folder.path() + "/job.spp", true) != err::Ok) {
            state.SkipWithError("no project");
            return;
        }
        for (int i = 0; i < kSections; ++i) {
            SectionEntry entry;
            // Steps of 10 give every section its own number, from 100000 to 104990.
            setShortNumber(entry, std::to_string(100000 + i * 10));
            setTitle(entry, "Cast-in-Place Concrete");
            setLanguage(entry, 0);
            codenum code = kNoSection;
            if (store.addSectionBuffer(slot, entry, "src.mas", code, text, false, nullptr, 0) != err::Ok) {
                state.SkipWithError("no section");
                return;
            }
        }
        // Writes the 500 new sections before the clock starts; otherwise their first writing could
        // fall into the measured change.
        if (store.flushProject(slot) != err::Ok) {
            state.SkipWithError("no flush");
            return;
        }
        // Set after the flush, so the setup is written in one go while the change under test runs
        // with auto-save on.
        store.slot(slot).autoSave = 1;
        HeaderChange work(store, &chk, slot);
        // The new text is entered between begin and applyChange, still untimed, so the clock
        // covers only the applying.
        work.begin();
        work.setText(1, "City Hall", true);
        state.ResumeTiming();
        const HeaderChange::Result result = work.applyChange(nullptr);
        state.PauseTiming();
        // A section left unchanged would make the run look faster, so anything but 500 stored
        // versions counts as an error.
        if (result.stored != kSections)
            state.SkipWithError("not every section changed");
        (void)store.discardProject(slot); // cleanup between runs
        state.ResumeTiming();
    }
}
// Three iterations are enough work, as each one first adds and flushes 500 sections outside the
// measured time.
BENCHMARK(BM_HeaderChange500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
