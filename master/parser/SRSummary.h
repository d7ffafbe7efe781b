#pragma once
// Summaries of the standards and section references that the sections of a
// run cite: the parser keeps one for standards and one per language for
// section references, and adds each converted section's items to them.
#include "sectiontext/meta/ElementMaps.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class SRSummary : public ItemSummary {
public:
    SRSummary() = default;
    SRSummary(const SRSummary&) = delete;
    SRSummary& operator=(const SRSummary&) = delete;

    // Both counters and deep copies of the other's reference and
    // standards-summary items; items of other kinds are left out.
    void copyFrom(const SRSummary& other);
    void clear();
    // Clears the occurrences' links to the elements they were found in.
    void forgetElements();
};

// The reference summaries of one section, by language.
struct SRSummaryLangPtrs {
    std::string number;
    std::unique_ptr<SRSummary> english; // may be null
    std::unique_ptr<SRSummary> french;  // may be null
    int spare = 0;
};

using SRSummaryCollector = std::vector<std::unique_ptr<SRSummaryLangPtrs>>;

// Adds to the collector an entry for the section with copies of the given
// summaries (either may be null) and returns it.
SRSummaryLangPtrs& buildStandardsSummary(SRSummaryCollector& collector, std::string_view number,
                                         const SRSummary* english, const SRSummary* french);

} // namespace tamrin
