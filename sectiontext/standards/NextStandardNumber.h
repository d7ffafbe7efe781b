#pragma once
// The next standard designation in a meta record's text ("CSA A23.1-04"), as
// the reference pass collects them. Positions are 1-based.
#include "sectiontext/standards/StandardsOrgTable.h"

#include <string_view>

namespace tamrin {

struct StandardNumberHit {
    StandardOrgCode code;
    int position = 0;
    int length = 0;
};

// The next designation that begins at or after start and before end (0: the
// end of the text); 0 when there is none, else its position. end is set past it.
int findNextStandardNumber(std::string_view text, int start, int& end, StandardNumberHit& hit);

} // namespace tamrin
