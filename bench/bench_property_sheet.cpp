// OK on the project property sheet after a change of the document width: the
// width goes on to every one of 4,096 sections and the header is refitted.
// Goal: 100 ms.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "shell/sheets/ProjectSheetValues.h"
#include "shell/sheets/SheetMessages.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tamrin;

// A project is filled with small sections, then each iteration loads the sheet's values, changes
// the width and applies them. This class takes the place of the windows: it answers with the line
// length that the loop last set and ignores the other calls. The width alternates, so each apply
// has a change to carry to the sections.
class FixedLineLength final : public SheetMessages {
public:
    int length = 72;
    int lineLength(int) override { return length; }
    void headerLayoutChanged(int) override {}
    void refreshProjectWindows() override {}
    void closeHeaderWindow(int) override {}
};

void BM_SheetOkAfterWidthChange(benchmark::State& state)
{
    testing::TempFolder folder{"tamrin-bench"};
    RixPIO store;
    // The ChkPoint refers to the store and is installed by address, so the order of these
    // declarations matters: they are destroyed in reverse.
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    if (store.createProject(0, slot, 0, 1, false, folder.path() + "/big.spp", true) != 0) {
        state.SkipWithError("project not made");
        return;
    }
    const int sections = static_cast<int>(state.range(0));
    for (int i = 0; i < sections; ++i) {
        SectionEntry e;
        e.sourceType = 5;
        e.level = 4;
        setShortNumber(e, std::to_string(100000 + i));
        std::uint16_t code = 0;
        // The escape ends at L, which is no hexadecimal digit; a text starting with a to f would
        // be read as part of it.
        if (store.addSectionBuffer(slot, e, "gen.mas", code, "\x01Line of text\r\n", false, nullptr, 0) != 0) {
            state.SkipWithError("section not added");
            return;
        }
    }
    FixedLineLength messages;
    bool wide = false;
    for (auto _ : state) {
        ProjectSheetValues values;
        values.load(store, slot, messages);
        // The first iteration sets 7.50 with 80 columns, the second 6.60 with 72, and so on. The
        // length is changed after load but before apply, so load still sees the former one.
        wide = !wide;
        values.pageFormat.widthText = wide ? "7.50" : "6.60";
        messages.length = wide ? 80 : 72;
        const ProjectSheetOutcome out = values.apply(store, &chk, messages);
        benchmark::DoNotOptimize(out);
    }
    state.counters["sections"] = sections;
}

BENCHMARK(BM_SheetOkAfterWidthChange)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
