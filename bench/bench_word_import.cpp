// The import of a long word-processor document (as plain text, so that no
// converter runs): articles of numbered paragraphs, notes and plain text.
#include "store/import/DocImprt.h"
#include "store/import/WordImportMeta.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Writes a made-up document to a file and times its import into records. The text has one part
// heading and ten lines for each article (title, note, plain line, six paragraphs, blank), so 50
// articles make 501 lines and 1,000 make 10,001. The file is written once, and each pass imports
// it again.
std::string makeDocument(int articles)
{
    std::string text = "PART 1 - GENERAL\r\n";
    for (int a = 1; a <= articles; ++a) {
        text += "1." + std::to_string(a) + " ARTICLE TITLE NUMBER " + std::to_string(a) + "\r\n";
        text += "SPEC NOTE Use this article where the work includes the items listed below.\r\n";
        text += "Plain text that stands between the note and the paragraphs of the article.\r\n";
        for (int p = 1; p <= 6; ++p)
            text += "." + std::to_string(p) + " Paragraph text long enough to wrap over more than one line of the "
                    "section, as paragraphs of a real specification do.\r\n";
        text += "\r\n";
    }
    return text;
}

void BM_ImportTextDocument(benchmark::State& state)
{
    const std::string text = makeDocument(static_cast<int>(state.range(0)));
    // The process id keeps two runs at the same time from sharing a file.
    const std::string path = "/tmp/tamrin-bench-word-" + std::to_string(::getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the first import.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        // Made anew in each pass, so that no pass starts with the records of the last.
        tamrin::DocImprt doc{tamrin::DocumentConverter("")};
        tamrin::WordImportMeta meta(0, false, 1, path, doc);
        benchmark::DoNotOptimize(meta.importDocument());
        benchmark::DoNotOptimize(meta.metaList->records.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    ::unlink(path.c_str());
}
BENCHMARK(BM_ImportTextDocument)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
