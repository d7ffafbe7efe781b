#pragma once
// A readable listing of a project file's records, for looking into files by
// hand (rixtool project dump). It reads through the store's own checked
// readers and lists what it could read before any error.
#include "platform/StoreError.h"
#include "store/ProjectFile.h"

#include <memory>
#include <ostream>

namespace tamrin {

// Returns 0, or the first error the readers gave (the listing then ends
// with it).
StoreError dumpProjectFile(std::unique_ptr<ProjectFile> file, std::ostream& out);

} // namespace tamrin
