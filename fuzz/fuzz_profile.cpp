// The profile reader (and the column lists read from it) on hostile INI text: it must stay within its bounds, and
// whatever it reads must survive being written and read again unchanged.
#include "platform/IniDocument.h"
#include "store/settings/SYSIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tamrin::IniDocument doc;
    if (!doc.parse(text))
        return 0;
    // Column lists are read from whatever the profile holds.
    static const int defaults[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const char* name : {"FileListColumnOrderIndices", "FileListColumnEnabledSwitches"})
        if (const std::string* v = doc.find("Settings", name)) {
            int values[9];
            tamrin::parseColumnList(*v, values, defaults);
            tamrin::isColumnPermutation(values);
        }
    const std::string once = doc.serialize();
    tamrin::IniDocument again;
    if (!again.parse(once) || again.serialize() != once)
        std::abort();
    return 0;
}
