// Opening and saving a 10,000-line section in the section editor: the text
// model alone, and the editor window's real open (the working file read, the
// rows filled, the window shown and painted, offscreen) as the writer meets it.
// The section is made of sections of a `rixtool genmaster` master converted to
// line text (BenchCorpus.h, the files `rixtool corpus` writes), English (/0)
// or French (/1): the first whole, then the records of the next ones after
// their format lines, up to 10,000 records.
#include "bench/BenchCorpus.h"
#include "editor/text/SectionText.h"
#include "editor/window/EditorWindow.h"
#include "editor/window/SectionTextEdit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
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

// Counts the paints of the window's rows.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// One open (kept out of line, so that a profiler can count it alone).
[[gnu::noinline]] tamrin::EditorWindow* openAndShow(const QString& path, PaintCounter& counter, QString& error)
{
    auto* window = new tamrin::EditorWindow(tamrin::EditorSettings{}, nullptr);
    if (!window->openFile(path, error)) {
        delete window;
        return nullptr;
    }
    window->editor()->viewport()->installEventFilter(&counter);
    window->show();
    for (int round = 0; round < 100 && counter.paints == 0; ++round)
        QCoreApplication::processEvents();
    return window;
}

// The open as the editor program and library do it: a new window, the working
// file read, its rows given to the view, the window shown, and the events run
// until the rows have been painted once (offscreen). Closing the window is not
// timed. With save, the window's rows are then encoded as a save writes them.
void openWindow(benchmark::State& state, bool save)
{
    app();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("section.txt"));
    const std::string bytes = bigSection(static_cast<int>(state.range(0)), 10000);
    // What the window holds of the file read, to encode its rows against.
    const tamrin::SectionText read(bytes);
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                     static_cast<qint64>(bytes.size())) {
            state.SkipWithError("cannot write the section");
            return;
        }
    }
    for (auto _ : state) {
        PaintCounter counter;
        QString error;
        tamrin::EditorWindow* window = openAndShow(path, counter, error);
        if (!window) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        if (counter.paints == 0) state.SkipWithError("the rows were never painted");
        if (save) benchmark::DoNotOptimize(read.encode(window->editor()->records()).bytes.size());
        state.PauseTiming();
        window->editor()->viewport()->removeEventFilter(&counter);
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_WindowOpenAndSave(benchmark::State& state) { openWindow(state, true); }
BENCHMARK(BM_WindowOpenAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The open alone: the window made, the text read, the rows filled and shown.
void BM_WindowOpen(benchmark::State& state) { openWindow(state, false); }
BENCHMARK(BM_WindowOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

