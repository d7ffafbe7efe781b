// Finding a word in a project's worth of sections (500 generated sections of
// 1,000 lines each) the way the project-wide find does it: each section's meta
// list is built and searched. Measured beside grep -c -i on the same bytes
// (target: within twice grep's time), for a frequent and a rare word.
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

constexpr int kSections = 500;
constexpr int kLines = 1000;

std::string record(char kind, const std::string& text) { return std::string(1, kind) + text + "\r\n"; }

// A format-0 section: PART headings, article titles in the left column,
// paragraphs with continuation lines, spec notes, tables. Every hundredth
// section names galvanized steel once.
std::string section(int index)
{
    std::string s = record(0, "\x03" "format") + record(0, "SECTION " + std::to_string(9900 + index)) +
                    record(0, "PAINTING AND COATING") + record(0, "");
    int lines = 4;
    for (int part = 1; lines < kLines; part = part % 3 + 1) {
        s += record(0, "PART " + std::to_string(part) + " - GENERAL") + record(0, "");
        lines += 2;
        for (int article = 1; article <= 9 && lines < kLines; ++article) {
            std::string title = std::to_string(part) + "." + std::to_string(article) + " SURFACES";
            title.resize(21, ' ');
            s += record(0, title + ".1   Prepare surfaces to receive paint as the manufacturer");
            s += record(0, std::string(26, ' ') + "directs, and remove loose material before priming.");
            s += record(2, ".1  Apply each coat at the spreading rate required.");
            s += record(2, ".2  Use the primer that the coating system names [______].");
            s += record(0, "") + record(0, std::string(21, ' ') + "SPEC NOTE: Choose the systems that apply.");
            s += record(0, "") + record(0, "   System    Coats     Finish");
            s += record(0, "   Alkyd     2         Satin paint") + record(0, "");
            lines += 11;
        }
    }
    if (index % 100 == 0) s += record(1, ".9 Touch up galvanized steel.");
    return s;
}

const std::vector<std::string>& sections()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kSections; ++i) v.push_back(section(i));
        return v;
    }();
    return all;
}

std::int64_t totalBytes()
{
    std::int64_t n = 0;
    for (const auto& s : sections()) n += static_cast<std::int64_t>(s.size());
    return n;
}

long findInAll(const char* word)
{
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, word);
    long hits = 0;
    for (const std::string& text : sections()) {
        if (!tamrin::CompileMetaDataStrings::sectionMayHold(text, settings)) continue;
        auto list = tamrin::buildSectionMetaList(text);
        tamrin::CListTxStrElement found;
        tamrin::CompileMetaDataStrings pass(*list, &found, nullptr, settings);
        pass.exportToList(0, 1);
        found.forEach([&](const tamrin::TxStrElem& item) { hits += item.occurrenceCount; });
    }
    return hits;
}

void BM_Find(benchmark::State& state, const char* word)
{
    sections(); // generated before the clock runs
    long hits = 0;
    for (auto _ : state) hits = findInAll(word);
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK_CAPTURE(BM_Find, frequent, "paint")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, rare, "galvanized")->Unit(benchmark::kMillisecond);

// The two halves of the find apart: building the meta lists, and the search
// pass on lists built beforehand.
void BM_BuildLists(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : sections()) benchmark::DoNotOptimize(tamrin::buildSectionMetaList(text));
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_BuildLists)->Unit(benchmark::kMillisecond);

void BM_SearchPass(benchmark::State& state, const char* word)
{
    std::vector<std::unique_ptr<tamrin::MyMetaList>> lists;
    for (const std::string& text : sections()) lists.push_back(tamrin::buildSectionMetaList(text));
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
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK_CAPTURE(BM_SearchPass, frequent, "paint")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPass, rare, "galvanized")->Unit(benchmark::kMillisecond);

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
void BM_GrepCount(benchmark::State& state, const char* word)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tamrin_bench_find.mas";
    {
        std::ofstream out(file, std::ios::binary);
        for (const auto& s : sections()) out << s;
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
    state.SetBytesProcessed(state.iterations() * totalBytes());
    std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_GrepCount, frequent, "paint")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_GrepCount, rare, "galvanized")->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
