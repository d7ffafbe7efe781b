// The standard-hyperlink pass over the sections of a generated master of 500
// sections converted to line text (argument 0 English, 1 French; they cite
// CSA, CAN/CGSB and CAN/ULC standards), looked up in a technical-standards
// database of the sample records and 50,000 made-up ones (made here):
// reference collection, lookups and link spans per section.
#include "bench/BenchSetup.h"
#include "BenchCorpus.h"
#include "BenchStandardsDatabase.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/lineformat/SectionTextFormat.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace tamrin;

std::string makeDatabase() { return tamrin::bench::makeStandardsDatabase("tamrin-bench-links", 50000); }

void BM_HyperlinkPass(benchmark::State& state)
{
    static const std::string db = makeDatabase();
    const auto& sections = ::bench::corpusSections(static_cast<int>(state.range(0)));
    CDAOTechStandardsSet set(db);
    tamrin::bench::requireOk(set.openOnStdIndex(), "open the standards index");
    std::size_t spans = 0;
    for (auto _ : state) {
        spans = 0;
        for (const std::string& text : sections) {
            const int formatKind = readSectionFormat(text).formatKind;
            DocExportMeta meta(formatKind);
            meta.setText(text);
            meta.createMetaList(formatKind);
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
    if (spans == 0) state.SkipWithError("no standard of the sections was linked");
    state.counters["links"] = static_cast<double>(spans);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sections.size()));
    state.SetBytesProcessed(state.iterations() * ::bench::corpusBytes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HyperlinkPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
