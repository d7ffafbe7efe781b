#pragma once
// The benchmarks' input: the sections of a generated master of 500 sections
// converted to line text (`rixtool corpus DIR 500` writes the same files),
// one set in English and one in French, built once per benchmark program.
#include "master/testing/ConvertedCorpus.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kCorpusSections = 500;

// The converted sections of one language: 0 English, 1 French.
inline const std::vector<std::string>& corpusSections(int language)
{
    static const std::array<std::vector<std::string>, 2> sets = [] {
        std::array<std::vector<std::string>, 2> split;
        for (auto& s : tamrin::testing::convertedCorpus(kCorpusSections))
            split[s.language == 1 ? 1 : 0].push_back(std::move(s.text));
        return split;
    }();
    return sets[language == 1 ? 1 : 0];
}

inline std::int64_t corpusBytes(int language)
{
    std::int64_t n = 0;
    for (const std::string& s : corpusSections(language)) n += static_cast<std::int64_t>(s.size());
    return n;
}

} // namespace bench
