#pragma once
// Why the project did not take an editor's save, in words the editor shows
// its writer (both editor kinds), with the store's error number.
#include "platform/StoreError.h"

#include <string>

namespace tamrin {

std::string saveRefusalText(StoreError rc);

} // namespace tamrin
