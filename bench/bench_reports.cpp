// The referenced-standards report over 500 sections citing 40 standards each,
// 2,000 distinct standards in all (target: 1 s), and the related-sections
// report over the same sections. No standards database: the report's own work.
// The List of Contents of 4,096 sections (target: 100 ms): its text alone, and
// a whole build over a full project of 4,095 sections that finds it unchanged.
#include "bench/BenchSetup.h"
#include "platform/AppSingletons.h"
#include "projectview/reports/ListOfContents.h"
#include "projectview/reports/LocText.h"
#include "projectview/reports/RelatedSectionsReport.h"
#include "projectview/reports/StandardsReport.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace tamrin;

// Generated sections that cite standards and each other are stored in a project on disk, over
// which the reports are then built. The two report benchmarks share one project of 500 sections,
// the list build has its own of 4,095, and the list text is laid out from rows held in memory
// alone. Projects are made on first use, before the timed loop, and live until the program ends.
constexpr int kSections = 500;
constexpr int kCitations = 40;
// 500 sections by 40 citations make 20,000, so each standard is cited by ten sections: section 0
// cites the first 40, and section 50 starts over with the same ones.
constexpr int kStandards = 2000;

// The kind is added as a counted character because kind 0 is a zero byte, which would end a C
// string.
std::string record(int kind, const std::string& text) { return std::string(1, static_cast<char>(kind)) + text + "\r\n"; }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Numbers stay distinct because the last pair goes up when the first wraps: 499 gives 05 99 00,
// 4899 gives 49 99 00 and 4900 gives 01 00 01.
std::string numberOf(int i) { return twoDigits(1 + i / 100 % 49) + " " + twoDigits(i % 100) + " " + twoDigits(i / 4900); }

// The heading fields are padded to fixed columns: 26 and 30 characters, then 16 for the word
// Section and its number, make 72, the width of the rules. The page and the date start at column
// 56 as well, counted from 0.
std::string sectionText(int i)
{
    std::string head = "Harbour Library";
    head.resize(26, ' ');
    std::string title = "Section Title " + std::to_string(i);
    title.resize(30, ' ');
    std::string t = record(0x40, std::string(72, '_')) + record(0, head + title + "Section " + numberOf(i));
    t += record(0, std::string("Renovation").append(46, ' ') + "Page 1") + record(0, std::string(56, ' ') + "2026-12-01");
    t += record(0x40, std::string(72, '_')) + record(0, "") + record(0, "PART 1 - GENERAL") + record(0, "");
    t += record(1, "1.1 REFERENCES");
    // Section 1 cites C140 to C179 and the 40 sections after it. The section index wraps at 500,
    // so section 499 cites 0 to 39, and none cites itself.
    for (int j = 0; j < kCitations; ++j)
        t += record(2, "." + std::to_string(j + 1) + "  Material: to ASTM C" +
                           std::to_string(100 + (i * kCitations + j) % kStandards) + "-01, and Section " +
                           numberOf((i + j + 1) % kSections) + ".");
    return t;
}

// Members are initialised in the order of their declaration, so the store exists before the
// ChkPoint that refers to it, and that is installed before the body creates the project.
struct Project {
    explicit Project(int sections = kSections) : chk(store), installed(&chk)
    {
        // mkdtemp writes the folder's name over the X characters, so this must be a writable array
        // and not a literal.
        char templ[] = "/tmp/tamrin-bench-reports-XXXXXX";
        dir = ::mkdtemp(templ);
        bench::requireOk(store.createProject(3, slot, 0, 1, false, dir + "/bench.spp", true), "create the project");
        for (int i = 0; i < sections; ++i) {
            SectionEntry e;
            e.level = 4;
            std::string n = numberOf(i);
            // The text shows the number with spaces, but the entry gets only the digits: 01 00 00
            // becomes 010000.
            n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
            setShortNumber(e, n);
            setTitle(e, "Section Title " + std::to_string(i));
            codenum code = kNoSection;
            bench::requireOk(store.addSectionBuffer(slot, e, "s.mas", code, sectionText(i), false, nullptr, 0), "add a section");
        }
    }
    // The project is discarded before its folder is deleted, while the store and the ChkPoint are
    // still alive.
    ~Project()
    {
        (void)store.discardProject(slot); // cleanup
        std::filesystem::remove_all(dir);
    }
    RixPIO store;
    ChkPoint chk;
    ScopedAppSingleton<ChkPoint> installed;
    std::string dir;
    int slot = 0;
};

Project& project()
{
    static Project p;
    return p;
}

void BM_ReferencedStandardsReport(benchmark::State& state)
{
    Project& p = project();
    for (auto _ : state) {
        // The lines start empty each time, so no iteration adds to the report of the one before.
        ReportLines lines;
        benchmark::DoNotOptimize(buildReferencedStandardsReport(p.store, p.slot, 3, false, nullptr, lines));
    }
}
BENCHMARK(BM_ReferencedStandardsReport)->Unit(benchmark::kMillisecond);

void BM_RelatedSectionsReport(benchmark::State& state)
{
    Project& p = project();
    for (auto _ : state) {
        ReportLines lines;
        benchmark::DoNotOptimize(buildRelatedSectionsReport(p.store, p.slot, 3, false, lines));
    }
}
BENCHMARK(BM_RelatedSectionsReport)->Unit(benchmark::kMillisecond);

void BM_ListOfContentsText(benchmark::State& state)
{
    LocInput in;
    in.flags = kLocDivisionNumbers;
    in.number = "00 01 11";
    in.headerRows = {"Harbour Library", "Renovation", "2026/12/17"};
    for (int i = 0; i < 4096; ++i)
        in.sections.push_back({numberOf(i), "A Section Title Long Enough To Wrap Over Two Lines Of The Title Column", 12});
    for (auto _ : state)
        benchmark::DoNotOptimize(locStoredText(buildLocLines(in)->lines, in.width));
}
BENCHMARK(BM_ListOfContentsText)->Unit(benchmark::kMillisecond);

void BM_BuildListOfContents(benchmark::State& state)
{
    static Project full(4095);
    LocRequest request;
    request.slot = full.slot;
    // This untimed build leaves the list in place, so that even the first timed one finds it
    // unchanged.
    buildListOfContents(full.store, full.chk, request, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildListOfContents(full.store, full.chk, request, nullptr, nullptr));
}
BENCHMARK(BM_BuildListOfContents)->Unit(benchmark::kMillisecond);

} // namespace
