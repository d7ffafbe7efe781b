// The index-file reader on hostile lines: every line it accepts names a
// section in range and a path within its bound, and writing what it read
// gives a line that reads back the same.
#include "sectiontext/util/EditIndexLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<tamrin::EditIndexLine> line = tamrin::parseEditIndexLine(text);
    if (!line)
        return 0;
    if (line->slot < 1 || line->slot > 8 || line->group < 1 || line->group > 64 || line->item < 1 ||
        line->item > 64 || line->path.empty() || line->path.size() > tamrin::EditIndexLine::kMaxPath ||
        line->bufferLength < 0 || line->codenum != tamrin::codenumOf(line->slot, line->group, line->item))
        std::abort();
    if (line->path.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
        std::abort();
    const std::string again = tamrin::formatEditIndexLine(line->codenum, line->kind, line->runMode, line->french,
                                                          line->bufferLength, line->path);
    const std::optional<tamrin::EditIndexLine> back = tamrin::parseEditIndexLine(again);
    // Unknown words are written as "NONE", which reads back as unknown again.
    if (!back || back->codenum != line->codenum || back->path != line->path || back->kind != line->kind ||
        back->runMode != line->runMode || back->french != line->french || back->bufferLength != line->bufferLength)
        std::abort();
    return 0;
}
