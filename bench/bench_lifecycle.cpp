// Flushing a large project after one change, and Save As of a large project
// against copying the same bytes.
#include "platform/AppSingletons.h"
#include "store/file/FileWrites.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "platform/testing/TempFolder.h"

namespace {

using namespace tamrin;

struct TempDir {
    testing::TempFolder folder{"tamrin-bench"};
    std::string path = folder.path();
};

std::string sectionText(int i, std::size_t bytes)
{
    std::string line = "\x01Section " + std::to_string(i) + " paragraph text of a generated section.\r\n";
    std::string t;
    t.reserve(bytes + line.size());
    while (t.size() < bytes)
        t += line;
    t.resize(bytes);
    return t;
}

// A project of count sections of textBytes each, flushed, in slot.
int buildProject(RixPIO& store, const std::string& file, int count, std::size_t textBytes)
{
    int slot = 0;
    if (store.createProject(0, slot, 0, 0, false, file, true) != 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        SectionEntry e;
        e.sourceType = 5;
        e.level = 4;
        setShortNumber(e, std::to_string(100000 + i));
        std::uint16_t code = 0;
        if (store.addSectionBuffer(slot, e, "gen.mas", code, sectionText(i, textBytes), false, nullptr, 0) != 0)
            return 0;
    }
    return store.flushProject(slot) == 0 ? slot : 0;
}

// One edit of a 4,096-section project saved: its group block rewritten in
// place through the rollback journal. Argument 0 leaves out the syncs (of the
// file, the journal and its folder), whose cost is the disk's; 1 counts them.
void BM_FlushAfterOneChangedSection(benchmark::State& state)
{
    TempDir dir;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    const int slot = buildProject(store, dir.path + "/big.spp", 4096, 200);
    if (!slot) {
        state.SkipWithError("could not build the project");
        return;
    }
    if (state.range(0) == 0)
        filewrites::setHook([](const filewrites::Call& call) {
            const bool sync = call.op == filewrites::Op::Sync || call.op == filewrites::Op::SyncFolder;
            return sync ? filewrites::kSkip : 0;
        });
    const std::uint16_t middle = static_cast<std::uint16_t>(((slot - 1) << 12) | (32 << 6) | 17);
    for (auto _ : state) {
        store.getSectionRecord(middle).entry.attributeMask ^= 0x40;
        store.setSectionChanged(middle, 1);
        if (store.flushProject(slot) != 0)
            state.SkipWithError("flush failed");
    }
    filewrites::setHook(nullptr);
}
BENCHMARK(BM_FlushAfterOneChangedSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kSaveAsSections = 1000;
constexpr std::size_t kSaveAsText = 50 * 1024;

void BM_SaveAs1000SectionsOf50KB(benchmark::State& state)
{
    TempDir dir;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    const std::string source = dir.path + "/source.spp";
    int slot = buildProject(store, source, kSaveAsSections, kSaveAsText);
    if (!slot) {
        state.SkipWithError("could not build the project");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        int fresh = 0;
        const std::string target = dir.path + "/copy" + std::to_string(n++ % 2) + ".spp";
        if (store.saveProjectAs(slot, target, fresh, 0) != 0) {
            state.SkipWithError("Save As failed");
            break;
        }
        slot = fresh; // the old slot is discarded; go on from the saved copy
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSaveAsSections *
                            static_cast<std::int64_t>(kSaveAsText));
}
BENCHMARK(BM_SaveAs1000SectionsOf50KB)->Unit(benchmark::kMillisecond);

// The yardstick: copying a file of the same size with the same durability.
void BM_CopySameBytes(benchmark::State& state)
{
    TempDir dir;
    const std::string source = dir.path + "/source.bin";
    {
        std::ofstream out(source, std::ios::binary);
        const std::string chunk = sectionText(0, kSaveAsText);
        for (int i = 0; i < kSaveAsSections; ++i)
            out << chunk;
    }
    for (auto _ : state) {
        const std::string target = dir.path + "/copy.bin";
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
        std::FILE* f = std::fopen(target.c_str(), "rb+");
        if (f) {
            ::fsync(fileno(f));
            std::fclose(f);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSaveAsSections *
                            static_cast<std::int64_t>(kSaveAsText));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

} // namespace
