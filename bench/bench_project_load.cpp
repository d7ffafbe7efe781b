// Loading a full project: 64 groups of 64 section records (4,096 records),
// each with a small text. Target: under 20 ms on one core.
#include "bench/BenchSetup.h"
#include "store/file/DiskProjectFile.h"
#include "store/testing/SampleProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace tamrin;

// A project of 4,096 sections is built once in slot 1 and kept as a byte image, which is then
// loaded in three ways: from memory, from disk by the same steps, and from disk through
// openProject and loadProject. The benchmarks fetch the image or write it to a file before their
// loops, so building it is not timed. A failed build or load ends the process, so no time is
// reported for a partial load.
const std::vector<std::uint8_t>& fullProject()
{
    static const std::vector<std::uint8_t> image = [] {
        RixPIO store;
        testing::occupyMemorySlot(store, 1);
        const std::string text = testing::sampleText(20);
        // The names run from 10000 to 14095 and fill 64 groups of 64, which the group count test
        // in loadInto and the lookup of record 64 in group 64 rely on.
        for (int i = 0; i < 64 * 64; ++i) {
            if (testing::addSampleSection(store, 1, std::to_string(10000 + i), "Section title", text) == kNoSection)
                std::abort();
        }
        store.slot(1).headerChanged = 1;
        bench::requireOk(store.writeProjectHeader(1), "write the project header");
        return testing::imageOf(store, 1);
    }();
    return image;
}

// The slot takes over the file, so the later steps reach it through the store. The steps run from
// left to right and stop at the first nonzero result; the group count comes last because it is the
// outcome of reading the blocks.
void loadInto(RixPIO& store, std::unique_ptr<ProjectFile> file)
{
    store.occupySlot(1, std::move(file), {}, ProjectSlot::kReadOnly);
    if (RixPIO::checkProjectHeader(*store.slot(1).file) || store.readProjectHeader(1) || store.readEventRecords(1) ||
        store.readGroupBlocks(1) || store.slot(1).sections->groupCount != 64)
        std::abort();
}

void BM_LoadProjectFromMemory(benchmark::State& state)
{
    const auto& image = fullProject();
    for (auto _ : state) {
        RixPIO store;
        loadInto(store, std::make_unique<MemoryProjectFile>(image));
        benchmark::DoNotOptimize(store.getSectionRecord(makeCodenum(1, 64, 64)).textOffset);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadProjectFromMemory)->Unit(benchmark::kMillisecond);

// The full project written to a temporary file of its own.
std::filesystem::path fullProjectOnDisk(const std::string& stem)
{
    const auto& image = fullProject();
    // The process number keeps two simultaneous runs apart, and the stem keeps apart the two
    // benchmarks of one run.
    const auto path = std::filesystem::temp_directory_path() / (stem + std::to_string(::getpid()) + ".spp");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before anyone opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                               static_cast<std::streamsize>(image.size()));
    return path;
}

void BM_LoadProjectFromDisk(benchmark::State& state)
{
    const auto path = fullProjectOnDisk("bench-project-");
    for (auto _ : state) {
        std::unique_ptr<DiskProjectFile> file;
        if (DiskProjectFile::openForReading(path.string(), file))
            std::abort();
        RixPIO store;
        loadInto(store, std::move(file));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadProjectFromDisk)->Unit(benchmark::kMillisecond);

// Open and load as the program does, which also checks that every section's
// stored text can be read (its head and lengths).
void BM_OpenAndLoadProject(benchmark::State& state)
{
    const auto path = fullProjectOnDisk("bench-open-");
    for (auto _ : state) {
        // A new store each time means that no iteration finds the project already loaded; making
        // and destroying the store is timed too.
        RixPIO store;
        int slot = 0;
        if (store.openProject(path.string(), ProjectSlot::kReadOnly, slot) || store.loadProject(slot) ||
            store.slot(slot).unreadableTexts != 0)
            std::abort();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndLoadProject)->Unit(benchmark::kMillisecond);

} // namespace
