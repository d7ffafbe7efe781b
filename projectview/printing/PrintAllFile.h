#pragma once
// The data file of a print-all batch, as the editor reads it: int32 N, N
// int32 offsets from the start of the file, then the N section texts back to
// back (little-endian). N counts the texts written, so no entry is left over
// for a section that was left out.
#include "store/project/Codenum.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class PrintAllFile {
public:
    // A section without text is left out.
    void add(codenum code, std::string_view text);
    bool empty() const { return texts_.empty(); }
    // The sections written, in print order.
    const std::vector<std::uint16_t>& seriesCodes() const { return codes_; }
    std::string bytes() const;
    // Writes the file into a new file of the private temporary folder; its
    // path, or empty when it could not be written (nothing is left then).
    std::string writeTemporary() const;

private:
    std::vector<std::string> texts_;
    std::vector<std::uint16_t> codes_;
};

} // namespace tamrin
