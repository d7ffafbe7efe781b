#pragma once
// Writes the index file that hands a section to an editing session: one line
// (see sectiontext/util/EditIndexLine.h) in a fresh file of the process's private
// temporary folder, left read-only. The names are made by createTempFile, so
// no other user can predict, pre-create or redirect them, and no earlier
// session's file is ever overwritten.
#include "sectiontext/util/EditIndexLine.h"

#include <string>

namespace tamrin {

struct EditIndexFileName {
    std::string prefix; // "PXR", or "PXRExec<n>" for an EXECFILE run
    std::string suffix; // ".spd" or ".spe"
};

// ".spe" in the French interface except for the library kind; an EXECFILE run
// takes the interface's extension whatever the kind.
EditIndexFileName editIndexFileName(EditorKind kind, RunMode runMode, bool frenchInterface, int execFileCounter);

struct EditIndexFileResult {
    std::string path; // empty on failure
    int error = 0;    // errno on failure
    std::string message;
};

EditIndexFileResult writeEditIndexFile(const EditIndexFileName& name, const std::string& line);

// Removes the index file; false when it could not be removed (a missing file
// counts as removed).
bool removeEditIndexFile(const std::string& path);

} // namespace tamrin
