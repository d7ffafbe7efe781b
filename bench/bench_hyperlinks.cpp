// The standard-hyperlink pass over 500 sections that cite many standards,
// looked up in a technical-standards database of 50,000 records (both made
// here): reference collection, lookups and link spans per section.
#include "bench/BenchSetup.h"
#include "BenchStandardsDatabase.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"
#include "sectiontext/databases/TechStandardsSet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace tamrin;

std::string makeDatabase() { return bench::makeStandardsDatabase("tamrin-bench-links", 50000); }

std::string section(int n)
{
    std::string text = std::string(1, '\0') + "SECTION " + std::to_string(10000 + n) + "\n" + std::string(1, '\0') + "\n";
    text += std::string(1, '\0') + "PART 2 - PRODUCTS\n";
    for (int p = 0; p < 40; ++p)
        text += "\x01." + std::to_string(p + 1) + " Materials to ASTM C" + std::to_string((n * 97 + p * 13) % 60000) +
                " and ASTM C" + std::to_string((n * 31 + p) % 50000) + ", installed as specified.\n";
    return text;
}

void BM_HyperlinkPass(benchmark::State& state)
{
    static const std::string db = makeDatabase();
    std::vector<std::string> sections;
    for (int n = 0; n < 500; ++n)
        sections.push_back(section(n));
    CDAOTechStandardsSet set(db);
    bench::requireOk(set.openOnStdIndex(), "open the standards index");
    for (auto _ : state) {
        std::size_t spans = 0;
        for (const std::string& text : sections) {
            DocExportMeta meta(1);
            meta.setText(text);
            meta.createMetaList(1);
            meta.buildMetaList(0);
            CListRefIDElement references;
            CListStdNoElement standards;
            CompileMetaDataReferences collect(*meta.metaList, &references, &standards);
            collect.exportToList(0, 1);
            HyperlinkMetaDataReferences pass(*meta.metaList, true, &set, 0, &references, &standards, 0);
            pass.exportToList(0, 1);
            for (std::size_t i = 0; i < meta.metaList->size(); ++i)
                spans += meta.metaList->records[i]->links.size();
        }
        benchmark::DoNotOptimize(spans);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_HyperlinkPass)->Unit(benchmark::kMillisecond);

} // namespace
