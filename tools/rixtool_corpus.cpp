// rixtool corpus DIR N [SEED]: the sections of `genmaster N SEED` converted
// to stored line text, one file a section, English in DIR/en and French in
// DIR/fr (DIR/en/0001.mas ...): the input the benchmarks and the whole-process
// comparison in bench/ read.
#include "master/testing/ConvertedCorpus.h"
#include "platform/AtomicFile.h"
#include "tools/RixtoolCommand.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// Turns a generated master into a folder tree of section files. The arguments are checked first,
// then both language folders are made, the whole corpus is converted in memory, and each section
// is written to its language's folder. A failure on the way returns 1 and leaves the folders and
// files written so far; bad arguments return 2 before anything is touched.
constexpr const char* kUsage = "usage: rixtool corpus DIR N [SEED]   (N at most 100000)\n";

std::string sectionFileName(std::size_t index)
{
    std::string digits = std::to_string(index);
    // Pads to four digits: 7 gives 0007.mas, while 12345 stays 12345.mas, so names sort by number
    // only up to 9999.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits + ".mas";
}

bool makeFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is there now.
    if (ec || !std::filesystem::is_directory(folder)) {
        std::cerr << "rixtool corpus: cannot make the folder '" << folder.string() << "'"
                  << (ec ? ": " + ec.message() : std::string()) << "\n";
        return false;
    }
    return true;
}

int writeCorpus(const rixtool::Args& a)
{
    unsigned long sections = 0, seed = 1;
    // These bounds also keep the later casts to int and to 32 bits from changing the numbers.
    if (a.size() < 2 || a.size() > 3 || !rixtool::parseNumber(a[1], sections) || sections == 0 || sections > 100000 ||
        (a.size() == 3 && (!rixtool::parseNumber(a[2], seed) || seed > 0xFFFFFFFFul))) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path root(a[0]);
    const std::filesystem::path folders[] = {root / "en", root / "fr"};
    for (const auto& folder : folders)
        if (!makeFolder(folder)) return 1;
    const auto corpus = tamrin::testing::convertedCorpus(static_cast<int>(sections), static_cast<std::uint32_t>(seed));
    if (corpus.empty()) {
        std::cerr << "rixtool corpus: the generated master did not convert whole\n";
        return 1;
    }
    std::size_t counts[2] = {0, 0};
    for (const auto& section : corpus) {
        const int language = section.language == 1 ? 1 : 0;
        // Each language counts for itself from 1: the first French section is fr/0001.mas however
        // many English ones came before it.
        const std::string path = (folders[language] / sectionFileName(++counts[language])).string();
        if (const int error = tamrin::writeFileAtomically(path, section.text)) {
            std::cerr << "rixtool corpus: cannot write '" << path << "': " << std::strerror(error) << "\n";
            return 1;
        }
    }
    std::cout << counts[0] << " English and " << counts[1] << " French sections written to " << root.string() << "\n";
    return 0;
}

} // namespace

static rixtool::Register reg("corpus", {"corpus DIR N [SEED]",
                                        "write the sections of a generated master of N sections, converted, "
                                        "into DIR/en and DIR/fr",
                                        writeCorpus});
