#pragma once
// What every document import must hand back, read or not: a read document is
// a header, body records and the footer; one that was not read adds nothing.
#include "sectiontext/meta/DocMetaType.h"
#include "store/import/WordImportMeta.h"

#include <cstdlib>

namespace tamrin::fuzzing {

inline void checkImportedList(const WordImportMeta& meta, int result)
{
    const auto& records = meta.metaList->records;
    if (result == 0) {
        if (records.size() < 2 || records.front()->elementCode != element::Header ||
            records.back()->elementCode != element::Footer)
            std::abort();
    } else if (!records.empty()) {
        std::abort();
    }
}

} // namespace tamrin::fuzzing
