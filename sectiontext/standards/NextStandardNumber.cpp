/*
 * Looks for organisation prefixes from start onwards and reports the first one that has a
 * measurable designation behind it.
 */
#include "sectiontext/standards/NextStandardNumber.h"

#include "sectiontext/standards/StandardFinder.h"

#include <algorithm>

namespace tamrin {

int findNextStandardNumber(std::string_view text, int start, int& end, StandardNumberHit& hit)
{
    hit = StandardNumberHit{};
    const std::size_t limit = end > 0 ? std::min(text.size(), static_cast<std::size_t>(end - 1)) : text.size();
    std::size_t from = start > 0 ? static_cast<std::size_t>(start - 1) : 0;
    while (from + 5 <= text.size()) {
        const std::size_t at = findStandardPrefix(text, from, limit, from == 0, nullptr, DesignationMode::LineFormat);
        if (at >= limit) break;
        StandardOrgCode code;
        if (!matchStandardPrefix(code, text, at, DesignationMode::LineFormat)) {
            from = at + 5;
            continue;
        }
        // The limit applies only to where a designation begins; its length is measured against the
        // whole text, so it may run past the given end.
        const int length = measureStandardDesignation(code, text, at, text.size(), DesignationMode::LineFormat);
        if (length <= 0) {
            from = at + 1;
            continue;
        }
        hit.code = code;
        hit.position = static_cast<int>(at) + 1;
        hit.length = length;
        // A hit at position 11 with length 12 sets end to 23, the first position behind it.
        end = hit.position + length;
        return hit.position;
    }
    end = static_cast<int>(limit) + 1;
    return 0;
}

} // namespace tamrin
