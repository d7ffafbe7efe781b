#include "sectiontext/lineformat/SectionFormatKind.h"

#include "sectiontext/lineformat/FormatSettings.h"

namespace tamrin {

namespace {

// The standard paragraph formats: no indent, the given spacing value, tab
// stops 1..8 every five columns from firstStop, tab 1 carrying 0x11.
bool isStandardFormat(const FormatSettings& s, int spacing, int firstStop)
{
    if (s.indent != 0 || s.spacing != spacing || s.tabAttributes[0] != 0x11)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (s.tabStops[static_cast<std::size_t>(i)] != firstStop + 5 * i)
            return false;
        if (i > 0 && s.tabAttributes[static_cast<std::size_t>(i)] != 0)
            return false;
    }
    return true;
}

} // namespace

int sectionFormatKind(const FormatSettings& settings)
{
    if (isStandardFormat(settings, 3, 22))
        return 0;
    return isStandardFormat(settings, 2, 5) || settings.tabStops[0] < 6 ? 1 : 0;
}

} // namespace tamrin
