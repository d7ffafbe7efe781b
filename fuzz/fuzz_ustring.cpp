// Loads a run of stored strings from arbitrary bytes and stores each loaded
// one back: a load must either refuse the bytes or round-trip exactly.
#include "master/parser/UString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    tamrin::UString s("seed text");
    for (int i = 0; i < 64 && !in.empty(); ++i) {
        const std::string_view before = in;
        if (!s.load(in)) break;
        std::string again;
        s.store(again);
        tamrin::UString copy;
        std::string_view back = again;
        if (!copy.load(back) || !copy.equals(s) || !back.empty()) std::abort();
        bool differs;
        s.upperCase(differs);
        s.trim(true, true, true, ' ');
        if (in.size() >= before.size()) std::abort();
    }
    return 0;
}
