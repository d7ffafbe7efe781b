// The project-wide rewrites over a store-made project of the 500 converted
// sections of a generated master (BenchCorpus.h), English:
// - find of a frequent and a rare word through the whole run (loading each
//   section from the store, the report, the counts), beside the bare search
//   of bench_find on the same texts (target: within 1.2 times);
// - replace across the 500 sections with the project auto-saving (target: under 2 s);
// - renumbering every section of the project, the cross-reference table read
//   once per run.
#include "bench/BenchCorpus.h"
#include "platform/AppSingletons.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/Sqlite.h"
#include "projectview/rewrites/FindInProject.h"
#include "projectview/rewrites/SectionRenumber.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace tamrin;

// Says nothing: a benchmark has no one to answer.
class Quiet final : public Notifier {
public:
    Answer show(Severity, std::string_view, Buttons, std::string_view) override { return Answer::Ok; }
};

std::string record(int kind, const std::string& text) { return std::string(1, static_cast<char>(kind)) + text + "\r\n"; }

// A section of the 1995 numbering with a header and a paragraph citing another.
std::string numberedSection(const std::string& number, const std::string& cited)
{
    std::string title = "Painting";
    title.resize(30, ' ');
    std::string project = "Harbour Library";
    project.resize(26, ' ');
    const std::string rule(72, '_');
    return record(0x40, rule) + record(0, project + title + "Section " + number) + record(0, std::string(56, ' ') + "Page 1") +
           record(0x40, rule) + record(0, "") + record(0, "PART 1 - GENERAL") + record(0, "") +
           record(0, "1.1 RELATED WORK") + record(0, "") + record(1, ".1  Refer to Section " + cited + ".");
}

// A project of the English corpus sections (or, with numbered, of sections
// numbered in the 1995 numbering) in a folder of its own.
struct BenchProject {
    explicit BenchProject(bool numbered = false)
    {
        char templ[] = "/tmp/tamrin-bench-rewrites-XXXXXX";
        folder = ::mkdtemp(templ);
        setNotifier(&quiet);
        (void)store.createProject(3, slot, 0, 1, false, folder + "/job.spp", true);
        int n = 0;
        std::vector<std::string> texts = bench::corpusSections(0);
        if (numbered) {
            const char* numbers[] = {"09910", "03300", "04050", "09250"};
            for (std::size_t k = 0; k < texts.size(); ++k)
                texts[k] = numberedSection(numbers[k % 4], numbers[(k + 1) % 4]);
        }
        for (const std::string& text : texts) {
            SectionEntry e;
            e.level = 4;
            setShortNumber(e, std::to_string(10000 + n++));
            setTitle(e, "Section");
            codenum code = kNoSection;
            (void)store.addSectionBuffer(slot, e, "s.mas", code, text, false, nullptr, 0);
            codes.push_back(code);
        }
        (void)store.flushProject(slot);
    }
    ~BenchProject()
    {
        (void)store.discardProject(slot);
        std::filesystem::remove_all(folder);
        setNotifier(nullptr);
    }
    CodenumArray array() const
    {
        CodenumArray a(codes.size());
        for (codenum c : codes)
            a.add(c);
        return a;
    }
    Quiet quiet;
    std::string folder;
    RixPIO store;
    ChkPoint chk{store};
    ScopedAppSingleton<ChkPoint> installed{&chk};
    int slot = 0;
    std::vector<codenum> codes;
};

void BM_FindRun(benchmark::State& state, const char* word)
{
    BenchProject p;
    FindTextSettings s;
    copyToField(s.findText, word);
    const CodenumArray codes = p.array();
    int hits = 0;
    for (auto _ : state)
        hits = findTextInProject({p.store, &p.chk, nullptr, nullptr}, p.slot, codes, static_cast<int>(codes.size()), s,
                                 3, false)
                   .sectionsWithHits;
    state.counters["sections_with_hits"] = hits;
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(0));
}
BENCHMARK_CAPTURE(BM_FindRun, frequent, "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindRun, rare, "xylophone")->Unit(benchmark::kMillisecond);

// bench_find's measure on the same texts: each section's list built (into
// one list kept from section to section, as the run does) and searched.
void BM_SearchAlone(benchmark::State& state, const char* word)
{
    FindTextSettings s;
    copyToField(s.findText, word);
    MyMetaList list;
    for (auto _ : state)
        for (const std::string& text : bench::corpusSections(0)) {
            if (!CompileMetaDataStrings::sectionMayHold(text, s))
                continue;
            (void)buildSectionMetaList(text, list, false);
            CListTxStrElement found;
            CompileMetaDataStrings pass(list, &found, nullptr, s);
            pass.exportToList(0, 1);
            benchmark::DoNotOptimize(found.size());
        }
    state.SetBytesProcessed(state.iterations() * bench::corpusBytes(0));
}
BENCHMARK_CAPTURE(BM_SearchAlone, frequent, "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchAlone, rare, "xylophone")->Unit(benchmark::kMillisecond);

// One replace run over a fresh project each time, auto-saving.
void BM_ReplaceRun(benchmark::State& state)
{
    FindTextSettings s;
    copyToField(s.findText, "the");
    copyToField(s.replaceText, "THE");
    s.replace = 1;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<BenchProject>();
        p->store.slot(p->slot).autoSave = 1;
        const CodenumArray codes = p->array();
        state.ResumeTiming();
        stored = findTextInProject({p->store, &p->chk, nullptr, nullptr}, p->slot, codes,
                                   static_cast<int>(codes.size()), s, 3, false)
                     .sectionsStored;
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
}
BENCHMARK(BM_ReplaceRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Renumbering the project: the table is opened once for the run.
void BM_RenumberProject(benchmark::State& state)
{
    const std::string db = std::filesystem::temp_directory_path() / "tamrin_bench_xref.db";
    {
        std::filesystem::remove(db);
        SqliteDatabase d;
        (void)d.open(db, SqliteDatabase::Mode::Create);
        std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/data/SectXref.sql");
        (void)d.execute(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    int renumbered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<BenchProject>(true);
        state.ResumeTiming();
        renumbered = renumberProjectToMF2004(p->store, p->chk, nullptr, p->slot, db);
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["renumbered"] = renumbered;
    std::filesystem::remove(db);
}
BENCHMARK(BM_RenumberProject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
