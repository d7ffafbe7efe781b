// Converting a generated master of many sections into stored line text
// through the parse driver and the line-format writer, beside OpenSP merely
// parsing and validating the same bytes:
//     onsgmls -s -c data/sgml/catalog FILE.sgm
// Both are timed by the wall-clock time they take, as a user waits for them
// (onsgmls's as a child process, start-up included): the two-thread
// conversion's processor time is not its speed. Run with
// --benchmark_enable_random_interleaving=true so a busy spell of the machine
// falls on both alike. Throughput should be the
// same at both sizes: cost grows with the master, not faster.
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/GeneratedMaster.h"
#include "master/testing/MasterValidator.h"
#include "platform/PrivateTemp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <unistd.h>

namespace {

void convertMasterSections(benchmark::State& state, tamrin::ConversionThreads threads)
{
    const std::string sgml = tamrin::testing::generatedMaster(static_cast<int>(state.range(0)));
    tamrin::SGMLParser parser;
    std::string out;
    for (auto _ : state) {
        parser.setInputBuffer(sgml.data(), sgml.size());
        tamrin::ProcessRequest r;
        r.output = &out;
        r.keepSummaries = false; // as rixtool mas converts
        r.threads = threads;
        // Handed on in pieces as rixtool mas writes them, not held whole.
        r.sink = [](std::string_view piece) { benchmark::DoNotOptimize(piece.data()); };
        benchmark::DoNotOptimize(tamrin::processBuffer(parser, r));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sgml.size()));
}

// On one thread, as rixtool mas converts by default.
void BM_ConvertMasterSections(benchmark::State& state)
{
    convertMasterSections(state, tamrin::ConversionThreads::One);
}
BENCHMARK(BM_ConvertMasterSections)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond);

// Read on one thread and laid out on another (rixtool mas with RIXTOOL_THREADS=2).
void BM_ConvertMasterSectionsTwoThreads(benchmark::State& state)
{
    convertMasterSections(state, tamrin::ConversionThreads::Auto);
}
BENCHMARK(BM_ConvertMasterSectionsTwoThreads)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond);

// The generated master in a file of the process's private folder.
std::string writeMasterFile(const std::string& sgml)
{
    const tamrin::TempFile f = tamrin::createTempFile("bench", ".sgm");
    if (f.path.empty()) return {};
    const bool written = ::write(f.fd, sgml.data(), sgml.size()) == static_cast<ssize_t>(sgml.size());
    ::close(f.fd);
    return written ? f.path : std::string();
}

void BM_OnsgmlsMasterSections(benchmark::State& state)
{
    const std::string sgml = tamrin::testing::generatedMaster(static_cast<int>(state.range(0)));
    const std::string file = writeMasterFile(sgml);
    if (file.empty() || tamrin::testing::onsgmlsPath().empty()) {
        state.SkipWithError("no temporary file or no onsgmls");
        return;
    }
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        const tamrin::testing::ValidationResult r = tamrin::testing::validateMaster(file);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        if (!r.started || r.exitCode != 0 || !r.output.empty()) {
            state.SkipWithError("onsgmls did not accept the generated master");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sgml.size()));
}
BENCHMARK(BM_OnsgmlsMasterSections)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
