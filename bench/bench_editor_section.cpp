// Opening and saving a 10,000-line section in the section editor: the text
// model alone, and the window's rows (offscreen) as the writer would see them.
#include "editor/text/SectionText.h"
#include "editor/window/SectionTextEdit.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string bigSection(int rows)
{
    std::string t("\0\x03", 2);
    t.append(44, '!');
    t += "\r\n";
    t += std::string("\0PROJECT                     SECTION 09 91 23   PAGE 1\r\n\0\r\n", 60);
    for (int i = 0; i < rows; ++i) {
        t += static_cast<char>(i % 4);
        t += "Paint and coat the surfaces of line " + std::to_string(i) + " with two coats\xB0of finish\r\n";
        if (i % 7 == 0) t += "\x41*****\r\n";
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
    const std::string bytes = bigSection(10000);
    for (auto _ : state) {
        const tamrin::SectionText text(bytes);
        std::vector<tamrin::EditorRecord> rows = text.records();
        rows[5000].text += QStringLiteral(" edited");
        benchmark::DoNotOptimize(text.encode(rows).bytes.size());
    }
}
BENCHMARK(BM_ModelOpenAndSave)->Unit(benchmark::kMillisecond);

void BM_WindowOpenAndSave(benchmark::State& state)
{
    app();
    const std::string bytes = bigSection(10000);
    for (auto _ : state) {
        // A fresh view, as each opened section gets.
        tamrin::SectionTextEdit edit;
        const tamrin::SectionText text(bytes);
        edit.setRecords(text.records(), text.formatKind());
        benchmark::DoNotOptimize(text.encode(edit.records()).bytes.size());
    }
}
BENCHMARK(BM_WindowOpenAndSave)->Unit(benchmark::kMillisecond);

} // namespace

