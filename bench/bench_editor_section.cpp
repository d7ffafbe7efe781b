// Opening and saving a 10,000-line section in the section editor: the text
// model alone, and the window's rows (offscreen) as the writer would see them.
// The section is made of converted sections of a generated master
// (BenchCorpus.h), English or French: the first whole, then the records of
// the next ones after their format lines, up to 10,000 records.
#include "bench/BenchCorpus.h"
#include "editor/text/SectionText.h"
#include "editor/window/SectionTextEdit.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string bigSection(int language, int rows)
{
    const auto& sections = bench::corpusSections(language);
    std::string t;
    int records = 0;
    for (std::size_t k = 0; k < sections.size() && records < rows; ++k) {
        const std::string& s = sections[k];
        std::size_t at = k == 0 ? 0 : s.find('\n') + 1;
        while (at < s.size() && records < rows) {
            const std::size_t end = s.find('\n', at);
            const std::size_t next = end == std::string::npos ? s.size() : end + 1;
            t.append(s, at, next - at);
            at = next;
            ++records;
        }
    }
    return t;
}

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void BM_ModelOpenAndSave(benchmark::State& state)
{
    const std::string bytes = bigSection(static_cast<int>(state.range(0)), 10000);
    for (auto _ : state) {
        const tamrin::SectionText text(bytes);
        std::vector<tamrin::EditorRecord> rows = text.records();
        rows[5000].text += QStringLiteral(" edited");
        benchmark::DoNotOptimize(text.encode(rows).bytes.size());
    }
}
BENCHMARK(BM_ModelOpenAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fresh view, as each opened section gets, filled from the text; with
// save, its rows are also encoded back as the editor saves them.
void openWindow(benchmark::State& state, bool save)
{
    app();
    const std::string bytes = bigSection(static_cast<int>(state.range(0)), 10000);
    for (auto _ : state) {
        tamrin::SectionTextEdit edit;
        const tamrin::SectionText text(bytes);
        edit.setRecords(text.records(), text.formatKind());
        if (save) benchmark::DoNotOptimize(text.encode(edit.records()).bytes.size());
        else benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}

void BM_WindowOpenAndSave(benchmark::State& state) { openWindow(state, true); }
BENCHMARK(BM_WindowOpenAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The open alone: the text read and the window's document filled.
void BM_WindowOpen(benchmark::State& state) { openWindow(state, false); }
BENCHMARK(BM_WindowOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

