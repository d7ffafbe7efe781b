#pragma once
// A readable listing of a project file's records, for looking into files by
// hand (rixtool project dump). It reads through the store's own checked
// readers and lists what it could read before any error.
#include "platform/StoreError.h"
#include "store/file/ProjectFile.h"

#include <memory>
#include <ostream>

namespace tamrin {

// Returns 0, or an error the readers gave: that of the header, the event
// records or the group chain (the listing then ends with it), else that of
// the first section text that could not be read (the listing goes on).
StoreError dumpProjectFile(std::unique_ptr<ProjectFile> file, std::ostream& out);

} // namespace tamrin
