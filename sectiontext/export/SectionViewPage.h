#pragma once
// The section viewer's page: a section's text, optionally marked up against
// an earlier version (and shown through that version's translation), its
// standard numbers collected and marked or linked into the standards store.
#include "sectiontext/export/SectionHtmlPage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

class CDAOTechStandardsSet;
struct FormatSettings;

// One text of a page: stored line text that begins with its format line.
struct SectionViewText {
    std::string_view text;
};

struct SectionViewRequest {
    SectionViewText section;
    const SectionViewText* comparison = nullptr;
    const SectionViewText* translation = nullptr; // only with a comparison
    // Every text is read with this indent row (0 or 1): versions of one
    // section compare by the same rule, whatever their own stops say.
    int readKind = 0;
    // With a set the standards it knows become store links; without, marks.
    CDAOTechStandardsSet* standards = nullptr;
    std::string storeAddress; // the setting; only an https URL makes links
    bool newWindow = false;
};

// The tab-stop kind of a format: stops 1-9 at 22, 27, ... 62 give 0; at 5,
// 10, ... 45 give 1; anything else 2.
int tabStopKind(const std::array<std::uint8_t, 13>& stops);
// The indent row the viewer reads a section of that kind with.
inline int viewerReadKind(int stopKind) { return stopKind == 1 ? 1 : 0; }

SectionHtmlPage sectionViewPage(const SectionViewRequest& request);

} // namespace tamrin
