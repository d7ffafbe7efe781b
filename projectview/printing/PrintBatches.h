#pragma once
// The batches a print run hands to the editor: one for the whole run, or one
// per division named after it. Items are the store's collected sections,
// each a codenum with its division key in the top byte.
#include "store/project/Codenum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamrin {

// Keys of lettered divisions, and the key that holds what has no division
// (and numbers whose first two digits read above it).
inline constexpr int kFirstLetteredKey = 49;
inline constexpr int kUnplacedKey = 58;

// "DIV_03" for a numbered division, "DIV_A" for a lettered one, "XXX" for the rest.
std::string printBatchName(int key);

struct PrintBatch {
    std::string name; // empty for the one batch of modes 1 and 2
    std::vector<codenum> codes;
};

// Mode 3: one batch a division key, in key order; keys above the unplaced
// key print with it. Any other mode: one batch of every item. Items keep
// their order inside a batch.
std::vector<PrintBatch> makePrintBatches(const std::vector<std::uint32_t>& items, int mode);

} // namespace tamrin
