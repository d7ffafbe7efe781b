/*
 * Splits a series file into views of its texts, checking the count and offsets first. The views
 * point into the bytes passed in, so those must outlive the result.
 */
#include "editor/text/SeriesFile.h"

#include <cstdint>

namespace tamrin {
namespace {

// Puts the bytes together lowest first: 02 01 00 00 gives 258. The caller ensures four bytes are
// there.
std::int64_t int32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

} // namespace

std::optional<std::vector<std::string_view>> readSeriesDocuments(std::string_view file)
{
    if (file.size() < 4) return std::nullopt;
    const std::int64_t count = int32At(file, 0);
    // Bounding the count by the file size also keeps the table size and the allocation below
    // within reason.
    if (count < 0 || count > static_cast<std::int64_t>((file.size() - 4) / 4)) return std::nullopt;
    const auto n = static_cast<std::size_t>(count);
    const std::size_t textsStart = 4 + 4 * n;
    std::vector<std::size_t> offsets(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t off = int32At(file, 4 + 4 * i);
        if (off != 0 && (off < static_cast<std::int64_t>(textsStart) || off > static_cast<std::int64_t>(file.size())))
            return std::nullopt;
        offsets[i] = static_cast<std::size_t>(off);
    }
    std::vector<std::string_view> documents(n);
    // A text runs to the next text that starts after it, or to the end.
    std::size_t next = file.size();
    // Going backwards, next is the start of the following text. With offsets 12 and 15 in a
    // 20-byte file, the second text is 15 to 20 and the first 12 to 15; offsets that decrease are
    // refused, and equal ones give an empty text.
    for (std::size_t i = n; i-- > 0;) {
        if (offsets[i] == 0) continue;
        if (next < offsets[i]) return std::nullopt;
        documents[i] = file.substr(offsets[i], next - offsets[i]);
        next = offsets[i];
    }
    return documents;
}

} // namespace tamrin
