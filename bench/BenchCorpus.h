#pragma once
// The benchmarks' input: the sections of a generated master of 500 sections
// converted to line text (`rixtool corpus DIR 500` writes the same files),
// one set in English and one in French, built once per benchmark program.
#include "master/testing/ConvertedCorpus.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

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

// Adds the first count sections of a language to a project as plain
// sections numbered 100000 on; their codes, or none when one could not be added.
inline std::vector<tamrin::codenum> addCorpusSections(tamrin::RixPIO& store, int slot, int language, int count)
{
    const auto& sections = corpusSections(language);
    std::vector<tamrin::codenum> codes;
    for (int i = 0; i < count && i < static_cast<int>(sections.size()); ++i) {
        tamrin::SectionEntry e;
        e.sourceType = 0;
        e.level = 4;
        tamrin::setShortNumber(e, std::to_string(100000 + i));
        tamrin::codenum code = tamrin::kNoSection;
        if (store.addSectionBuffer(slot, e, "gen.mas", code, sections[static_cast<std::size_t>(i)], false, nullptr, 0) != 0)
            return {};
        codes.push_back(code);
    }
    return codes;
}

inline std::int64_t corpusBytes(int language)
{
    std::int64_t n = 0;
    for (const std::string& s : corpusSections(language)) n += static_cast<std::int64_t>(s.size());
    return n;
}

} // namespace bench
