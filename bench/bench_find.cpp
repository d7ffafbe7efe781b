// Finding a word in a project's worth of sections the way the project-wide
// find does it (each section's meta list built, into one list kept from
// section to section, and searched), over the
// converted sections of a generated master of 500 sections, English and
// French (BenchCorpus.h). Measured beside grep -c -i on the same bytes
// (target: within twice grep's time), for a frequent word and one no section holds.
#include "bench/BenchCorpus.h"
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string record(char kind, const std::string& text) { return std::string(1, kind) + text + "\r\n"; }

const std::vector<std::string>& sections(int language) { return bench::corpusSections(language); }
std::int64_t totalBytes(int language) { return bench::corpusBytes(language); }

long findInAll(int language, const char* word)
{
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, word);
    long hits = 0;
    // One record list serves every section in turn, as in the find run.
    tamrin::MyMetaList list;
    for (const std::string& text : sections(language)) {
        if (!tamrin::CompileMetaDataStrings::sectionMayHold(text, settings)) continue;
        (void)tamrin::buildSectionMetaList(text, list, false);
        tamrin::CListTxStrElement found;
        tamrin::CompileMetaDataStrings pass(list, &found, nullptr, settings);
        pass.fileOnRecords = false;
        pass.exportToList(0, 1);
        found.forEach([&](const tamrin::TxStrElem& item) { hits += item.occurrenceCount; });
    }
    return hits;
}

void BM_Find(benchmark::State& state, int language, const char* word)
{
    sections(language); // generated before the clock runs
    long hits = 0;
    for (auto _ : state) hits = findInAll(language, word);
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(state.iterations() * totalBytes(language));
}
BENCHMARK_CAPTURE(BM_Find, en_frequent, 0, "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, en_absent, 0, "xylophone")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, fr_frequent, 1, "les")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, fr_absent, 1, "xylophone")->Unit(benchmark::kMillisecond);

// The two halves of the find apart: building the meta lists, and the search
// pass on lists built beforehand.
void BM_BuildLists(benchmark::State& state)
{
    const int language = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const std::string& text : sections(language)) benchmark::DoNotOptimize(tamrin::buildSectionMetaList(text));
    state.SetBytesProcessed(state.iterations() * totalBytes(language));
}
BENCHMARK(BM_BuildLists)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchPass(benchmark::State& state, int language, const char* word)
{
    std::vector<std::unique_ptr<tamrin::MyMetaList>> lists;
    for (const std::string& text : sections(language)) lists.push_back(tamrin::buildSectionMetaList(text));
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, word);
    for (auto _ : state) {
        for (auto& list : lists) {
            tamrin::CListTxStrElement found;
            found.elementsOwnOccurrences = true; // the hits leave the reused lists with their items
            tamrin::CompileMetaDataStrings pass(*list, &found, nullptr, settings);
            pass.exportToList(0, 1);
            benchmark::DoNotOptimize(found.size());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(language));
}
BENCHMARK_CAPTURE(BM_SearchPass, en_frequent, 0, "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPass, en_absent, 0, "xylophone")->Unit(benchmark::kMillisecond);

// Freeing the items of a search whose hits crowd into one record (a table of
// 20,000 lines, a hit on each): each item takes its occurrences out of the
// record's list, in either ownership.
void BM_FreeCrowdedHits(benchmark::State& state)
{
    std::string text = record(0, "SECTION 1") + record(0, "");
    for (int i = 0; i < 20000; ++i) text += record(0, "   Coat " + std::to_string(i) + "    paint");
    auto list = tamrin::buildSectionMetaList(text);
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, "paint");
    for (auto _ : state) {
        state.PauseTiming();
        auto found = std::make_unique<tamrin::CListTxStrElement>();
        found->elementsOwnOccurrences = state.range(0) != 0;
        {
            tamrin::CompileMetaDataStrings pass(*list, found.get(), nullptr, settings);
            pass.exportToList(0, 1);
        }
        state.ResumeTiming();
        found.reset();
        state.PauseTiming();
        for (auto& r : list->records) r->textHits.reset(); // what was handed over goes with the record lists
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreeCrowdedHits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// grep -c -i over one file of the same bytes: the processor time grep takes
// (its start included, a millisecond or so), the file being in the page cache.
void BM_GrepCount(benchmark::State& state, int language, const char* word)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tamrin_bench_find.mas";
    {
        std::ofstream out(file, std::ios::binary);
        for (const auto& s : sections(language)) out << s;
    }
    const std::string command = std::string("grep -c -i ") + word + " " + file.string();
    long lines = 0;
    for (auto _ : state) {
        // grep's own processor time, as the benchmark measures ours.
        rusage before{}, after{};
        getrusage(RUSAGE_CHILDREN, &before);
        FILE* p = popen(command.c_str(), "r");
        if (!p) {
            state.SkipWithError("grep cannot be run");
            break;
        }
        if (std::fscanf(p, "%ld", &lines) != 1) lines = -1;
        pclose(p);
        getrusage(RUSAGE_CHILDREN, &after);
        auto seconds = [](const rusage& r) {
            return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        state.SetIterationTime(seconds(after) - seconds(before));
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(state.iterations() * totalBytes(language));
    std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_GrepCount, en_frequent, 0, "the")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_GrepCount, en_absent, 0, "xylophone")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_GrepCount, fr_frequent, 1, "les")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_GrepCount, fr_absent, 1, "xylophone")->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
