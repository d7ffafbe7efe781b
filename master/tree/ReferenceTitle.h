#pragma once
// Helpers of the title capture of section references: the title of a
// reference is the text that follows it inside an action.
#include "master/tree/Para.h"

#include <string_view>

namespace tamrin {

// The element's last child when it is a text run, else null.
const Text* lastText(const Tag& element);
// The paragraph's last recorded reference while it has no title yet.
RefIDElem* lastReferenceWithoutTitle(Para& p);

} // namespace tamrin
