#pragma once
// How laid-out output leaves the element tree. A code below 'n' delivers one
// line: `count` cells of `cells` from index `start`, with the line kind as the
// code and flag 1 for a line that ends a paragraph or stands alone. A code of
// 'n' or above is a yes/no query that selects an output mode; the other
// arguments are then 0.
#include "sectiontext/lineformat/AttrCell.h"

#include <functional>

namespace tamrin {

using OutputCallback = std::function<int(int code, const AttrCell* cells, int start, int count, int flag)>;

// Query letters (codes 'n' and above).
namespace query {
inline constexpr int HeaderOnly = 'o';
inline constexpr int WriteFiles = 'q';
inline constexpr int LineFormat = 'r';
inline constexpr int TraceDump = 't';
inline constexpr int SgmlWriter = 'u';
inline constexpr int WordApi2 = 'v';
inline constexpr int WordApi = 'w';
} // namespace query

// The callback of header-only rendering: drops lines, answers yes to 'o'.
int headerOnlyCallback(int code, const AttrCell* cells, int start, int count, int flag);

} // namespace tamrin
