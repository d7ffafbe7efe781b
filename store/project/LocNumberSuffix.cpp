/*
 * Rewrites a slot's suffix field and compares the old and new texts as numbers through
 * locSuffixNumber.
 */
#include "store/project/LocNumberSuffix.h"

#include "store/project/RixPIO.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tamrin {

int locSuffixNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int v = 0;
    // Text without a leading number, or with one too large, leaves v at 0.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

void setLOCNumberSuffix(RixPIO& store, int slot, std::string_view text)
{
    if (!store.isSlotInUse(slot))
        return;
    ProjectHeader& h = *store.slot(slot).header;
    const std::string_view stored(h.locSuffix.data(), strnlen(h.locSuffix.data(), h.locSuffix.size()));
    // Worked out before the field is overwritten: "5" to "05" is the same number, so nothing is
    // marked.
    const bool sameNumber = locSuffixNumber(stored) == locSuffixNumber(text);
    if (!sameNumber)
        store.trace(slot, RixPIO::kTraceHeader, "setLOCNumberSuffix");
    h.locSuffix.fill('\0');
    std::memcpy(h.locSuffix.data(), text.data(), std::min<std::size_t>(text.size(), 3));
    if (!sameNumber)
        store.slot(slot).headerChanged = 1;
}

} // namespace tamrin
