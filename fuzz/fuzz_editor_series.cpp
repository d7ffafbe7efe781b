// The print-series file the editor program reads: every document it finds
// lies inside the file, in order, and none overlaps the next.
#include "editor/text/SeriesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto documents = tamrin::readSeriesDocuments(file);
    if (!documents) return 0;
    const char* last = file.data();
    for (std::string_view d : *documents) {
        if (d.empty()) continue;
        if (d.data() < last || d.data() + d.size() > file.data() + file.size()) std::abort();
        last = d.data() + d.size();
    }
    return 0;
}
