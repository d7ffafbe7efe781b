#pragma once
// The page of a section as the viewer shows it: the section read from the
// store, the version it is compared with, and that version's translation when
// the settings ask for one. Every text is released before this returns.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <string>
#include <vector>

namespace tamrin {

class CDAOTechStandardsSet;
class RixPIO;
class SYSIO;

struct ViewerBoxes {
    bool markup = false;     // box 1248
    bool hyperlinks = false; // box 1249
    bool newWindow = false;  // box 1250
};

struct ViewerPage {
    StoreError rc = err::Ok; // the store's error opening the section
    std::vector<std::string> lines;
};

// compareWithFirst: a section row (compare with the first version), not a
// version row (compare with the version before). standards: the open
// standards set when links are on, else null.
ViewerPage loadSectionPage(RixPIO& store, const SYSIO& settings, codenum code, bool compareWithFirst,
                           const ViewerBoxes& boxes, CDAOTechStandardsSet* standards, const std::string& storeAddress);

// The open text the store holds in memory for a section; null when it has
// none or its text is a working file.
const std::string* openTextOf(RixPIO& store, codenum code);

// The section-number format the viewer reads with: 1 plain, 2 expanded, 3
// expanded and width-adjusted.
int viewerNumberFormat(const SYSIO& settings);

} // namespace tamrin
