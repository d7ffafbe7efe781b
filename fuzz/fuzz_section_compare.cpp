// Two sections that need not be versions of each other compared into the
// HTML page. The input is the older text's length (two bytes,
// little-endian), the older text, then the newer one. A page that builds is
// one whole document.
#include "sectiontext/export/SectionHtmlPage.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t oldLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const tamrin::SectionHtmlPage page = tamrin::sectionComparePage(bytes.substr(0, oldLength), bytes.substr(oldLength));
    if (page.ok && (page.lines.empty() || page.lines.back().find("</HTML>") == std::string::npos))
        std::abort();
    if (!page.ok && !page.lines.empty())
        std::abort(); // a refused page hands out nothing
    return 0;
}
