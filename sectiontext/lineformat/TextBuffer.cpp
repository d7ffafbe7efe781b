/*
 * Edits terminated strings in place, with the insertion checking its limits before the first write
 * so that a refusal leaves the buffer unchanged.
 */
#include "sectiontext/lineformat/TextBuffer.h"

#include "sectiontext/lineformat/OemCase.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

int insertAtPosition(char* buffer, const char* text, int position, std::size_t bufferSize)
{
    if (!buffer || !text || bufferSize == 0 || position < 0) return 0;
    if (static_cast<std::size_t>(position) >= bufferSize - 1) return 0;
    const std::size_t len = strnlen(buffer, bufferSize);
    if (len == bufferSize) return 0; // not a terminated string: nothing safe to do
    const std::size_t add = std::strlen(text);
    if (len + add + 1 > bufferSize) return 0;
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(position), len);
    // The ranges may overlap, hence memmove. Inserting "XY" at 1 into "abcd" moves "bcd" and its
    // terminator, 4 bytes, from 1 to 3, and needs a buffer of at least 7.
    std::memmove(buffer + at + add, buffer + at, len - at + 1); // tail with its terminator
    std::memcpy(buffer + at, text, add);
    return 1;
}

int strUpper(char* text)
{
    for (char* p = text; p && *p; ++p) *p = oemUpper(*p);
    return 0;
}

int strLower(char* text)
{
    for (char* p = text; p && *p; ++p) *p = oemLower(*p);
    return 0;
}

} // namespace tamrin
