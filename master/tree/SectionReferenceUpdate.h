#pragma once
// Renumbering a section in the references to it that the summaries of a run
// collected: the elements the references were read from are rewritten.
#include "master/parser/SRSummary.h"

#include <string>

namespace tamrin {

// A section renumbered from oldNumber (compact form) to newNumber.
struct SectionReferenceUpdate {
    SRSummaryCollector* collector = nullptr; // receives an entry per section
    SRSummaryLangPtrs* current = nullptr;
    std::string oldNumber;
    std::string newNumber;
    std::string englishTitle, frenchTitle; // OEM; empty: titles are kept
    int count = 0;
};

// Rewrites, in the first English and then the first French item of the
// current entry that names the old number, every occurrence's reference:
// its RID attribute and its number text. Returns (and stores in count) the
// number of occurrences rewritten.
int applyReferenceUpdate(SectionReferenceUpdate& update);

} // namespace tamrin
