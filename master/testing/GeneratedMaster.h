#pragma once
// Writes master files shaped like the published ones, for benchmarks, tests
// and the developer tool: front matter, divisions, sections with the three
// PARTs, articles and sub-paragraphs to several levels, spec notes,
// reference and definition lists, CALS tables with proportional widths and
// spans, French text with character entities, and back matter. The same
// section count and seed always give the same bytes; the output is valid
// against the master DTD.
#include <cstdint>
#include <string>

namespace tamrin::testing {

struct GeneratedMasterOptions {
    int sections = 10;
    std::uint32_t seed = 1;
    int sectionsPerDivision = 40;
};

std::string generatedMaster(const GeneratedMasterOptions& options);

inline std::string generatedMaster(int sections, std::uint32_t seed = 1)
{
    GeneratedMasterOptions o;
    o.sections = sections;
    o.seed = seed;
    return generatedMaster(o);
}

} // namespace tamrin::testing
