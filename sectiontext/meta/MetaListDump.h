#pragma once
// A readable dump of a meta list (one block per record, bytes escaped), for
// the developer tool and the checked-in expected dumps of the tests.
#include "sectiontext/meta/MyMetaList.h"

#include <string>

namespace tamrin {

std::string dumpMetaList(const MyMetaList& list);

} // namespace tamrin
