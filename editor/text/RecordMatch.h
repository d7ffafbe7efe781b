#pragma once
// Which edited rows are the stored records unchanged, found the way a
// patience diff finds them: common ends first, then rows that occur once on
// each side, in order, recursively between those anchors.
#include "editor/text/EditorRecord.h"

#include <vector>

namespace tamrin {

// For each edited row, the index of the stored record it equals, or -1.
std::vector<int> matchRecords(const std::vector<EditorRecord>& stored, const std::vector<EditorRecord>& edited);

} // namespace tamrin
