// The profile reader on hostile INI text: it must stay within its bounds, and
// whatever it reads must survive being written and read again unchanged.
#include "platform/IniDocument.h"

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
    const std::string once = doc.serialize();
    tamrin::IniDocument again;
    if (!again.parse(once) || again.serialize() != once)
        std::abort();
    return 0;
}
