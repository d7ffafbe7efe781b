#pragma once
// Sections converted from a generated master in English and in French: the
// input the program reads most, shared by tests, benchmarks and
// `rixtool corpus`, so all of them measure and check the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace tamrin::testing {

struct ConvertedSection {
    std::string text;     // the stored line text, format line first
    int language = 0;     // 0 English, 1 French
    std::string element;  // the section's element in the master it came from
};

// The stored texts of a converted master, one a section: each begins with
// its format line (a NUL then 0x03 at the start of a line).
std::vector<std::string> splitSectionTexts(const std::string& lineText);

// The elements of a master's sections (sect and sectl2), in order, each up
// to its content's end tag.
std::vector<std::string> masterSectionElements(const std::string& sgml);

// The line text of a whole master in one language (0 English, 1 French);
// empty when the master does not convert whole.
std::string convertedMaster(const std::string& sgml, int language);

// generatedMaster(sections, seed) converted in English, then in French.
std::vector<ConvertedSection> convertedCorpus(int sections, std::uint32_t seed = 1);

} // namespace tamrin::testing
