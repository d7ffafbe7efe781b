// A stored section text behind a format line converted to line text: any
// bytes, any prefix length, either language and filter. A success always
// gives line text behind the format line; a failure gives nothing.
#include "store/project/RixPIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tamrin;
    if (size < 1 || size > 200000)
        return 0;
    // The first byte chooses the call: language, rebuild, filter.
    const unsigned choice = data[0];
    const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
    FormatLine line;
    const std::size_t prefix = parseFormatLine(line, source);
    const bool rebuild = (choice & 2) != 0;
    std::string out = "stale";
    const StoreError rc = RixPIO::convertSectionBufferToLineText(out, source, prefix, rebuild, 1 + (choice >> 2) % 3,
                                                                 (choice >> 4) % 3, static_cast<int>(choice & 1));
    if (rc != err::Ok) {
        if (!out.empty())
            std::abort();
        return 0;
    }
    if (!rebuild && out.compare(0, prefix, source.substr(0, prefix)) != 0)
        std::abort();
    return 0;
}
