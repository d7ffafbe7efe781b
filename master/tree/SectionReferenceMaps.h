#pragma once
// What a section's paragraphs capture while they are read: the standards it
// cites and the sections its English and French text refers to. The maps file
// the items for lookup; the item stores here own them (each item owns its
// occurrences), and paragraphs only list pointers to them.
#include "sectiontext/meta/ElementMaps.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tamrin {

class Para;

// An article of a PART as read: its titles ("<unknown" when missing) and the
// paragraph itself, owned by the PART.
struct ArticleTitlePair {
    std::string english;
    std::string french;
    Para* paragraph = nullptr;
};

struct SectionReferenceMaps {
    // language: the run's language; standards are captured only from text in it.
    // filed off: a run that reads none of the maps; what the paragraphs cite
    // is then only counted in their statistics, and the maps and the list of
    // articles stay empty.
    explicit SectionReferenceMaps(int language, bool filed = true) : filed(filed)
    {
        standards.setTag(static_cast<std::uint16_t>(language));
    }

    // Map 0 English, 1 French; text in neither language has none.
    CMapStringToReferenceID* referenceMap(int index)
    {
        return index == 0 || index == 1 ? &references[static_cast<std::size_t>(index)] : nullptr;
    }
    const CMapStringToReferenceID* referenceMap(int index) const
    {
        return index == 0 || index == 1 ? &references[static_cast<std::size_t>(index)] : nullptr;
    }

    CMapStringToStandSummary standards;
    std::array<CMapStringToReferenceID, 2> references;
    std::vector<std::unique_ptr<StandSummElem>> standardItems;
    std::array<std::vector<std::unique_ptr<RefIDElem>>, 2> referenceItems;
    bool filed = true;
    // The articles of PART 1, 2 and 3 in reading order.
    std::array<std::vector<ArticleTitlePair>, 3> articles;
};

} // namespace tamrin
