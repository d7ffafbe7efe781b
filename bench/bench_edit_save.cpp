// A save that keeps the section open (the editor's "save and continue") of a
// 10,000-line section in a project of about 4,000 sections that auto-saves:
// the new version stored and written, no list refreshed.
#include "platform/AppSingletons.h"
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditorValues.h"
#include "projectview/editing/SectionEditOps.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace tamrin;

// 62 * 64 = 3,968 sections before the first save.
constexpr int kSections = 62 * 64; // room is left for the versions the saves add
constexpr int kSaves = 100;

// The seed goes into every line, so two texts with different seeds differ throughout and not just
// in one place.
std::string lines(int count, const std::string& seed)
{
    std::string t;
    for (int i = 0; i < count; ++i)
        t += "\x01" + seed + " paragraph " + std::to_string(i) + " of the section, as a writer keeps it.\r\n";
    return t;
}

// Builds the project untimed, opens its one big section for editing, then for each save rewrites
// the working file with the clock stopped and times applyEditTerminate alone.
void BM_SaveAndContinueInALargeProject(benchmark::State& state)
{
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    if (store.createProject(0, slot, 0, 0, false, {}, true) != err::Ok) {
        state.SkipWithError("no project");
        return;
    }
    const std::string small = lines(20, "small");
    codenum big = kNoSection;
    for (int i = 0; i < kSections; ++i) {
        SectionEntry e;
        e.level = 4;
        setShortNumber(e, std::to_string(100000 + i));
        setTitle(e, "Section " + std::to_string(i));
        codenum code = kNoSection;
        // Both branches give a temporary string, small being copied, and the reference keeps it
        // alive to the end of the loop body. The long text goes to the middle section, index 1984.
        const std::string& body = i == kSections / 2 ? lines(10000, "big") : small;
        if (store.addSectionBuffer(slot, e, "s.mas", code, body, false, nullptr, 0) != err::Ok) {
            state.SkipWithError("no section");
            return;
        }
        if (i == kSections / 2)
            big = code;
    }
    if (store.flushProject(slot) != err::Ok) {
        state.SkipWithError("no flush");
        return;
    }
    // Switched on only after the filling and the flush, so that the 3,968 additions are not each
    // saved on their own.
    store.slot(slot).autoSave = 1;
    EditSessions sessions;
    EditSession session;
    session.code = session.latestCodenum = big;
    if (store.createSectionEditFile(big, session.dataPath, 0, 1) != err::Ok) {
        state.SkipWithError("edit refused");
        return;
    }
    std::string head;
    {
        // Keeps the first line of the working file to put before every rewritten body. getline
        // drops the line feed, which is added back; a carriage return survives because the file is
        // read as binary.
        std::ifstream in(session.dataPath, std::ios::binary);
        std::getline(in, head);
        head += "\n";
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block closes the stream, so the whole text is on file before the save
            // reads it. The rising number makes each text differ from the last: "save 1", then
            // "save 2".
            std::ofstream out(session.dataPath, std::ios::binary | std::ios::trunc);
            out << head << lines(10000, "save " + std::to_string(++n));
        }
        state.ResumeTiming();
        // The code is taken from the session each time and not from big, so a save goes by
        // whatever code the session holds at that moment.
        if (applyEditTerminate(store, sessions, 1, session.latestCodenum, &session, packEditorValues(0, 0, 0)) !=
            err::Ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    codenum last = kNoSection;
    // Cleanup after the measured loop.
    (void)store.closeSection(session.latestCodenum, last, false, false);
    (void)store.discardProject(slot);
}
// The count is fixed at kSaves because every save works on the same growing project.
BENCHMARK(BM_SaveAndContinueInALargeProject)->Unit(benchmark::kMillisecond)->Iterations(kSaves);

} // namespace
