#pragma once
// The data file of a print series: int32 N, N int32 offsets (0 for a section
// that gave no text), then the sections' texts back to back. Read with every
// count and offset checked against the file; a bad file gives nothing.
#include <optional>
#include <string_view>
#include <vector>

namespace tamrin {

// The documents in series order (an empty view for a section without text).
std::optional<std::vector<std::string_view>> readSeriesDocuments(std::string_view file);

} // namespace tamrin
