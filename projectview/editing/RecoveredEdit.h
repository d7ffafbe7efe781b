#pragma once
// An edit kept in the recovery folder, as its note names it, and its way back
// into its project as a new version of its section.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <optional>
#include <string>

namespace tamrin {

class RixPIO;

struct RecoveredEdit {
    std::string path;    // the kept working file
    std::string project; // the project file it belongs to (empty: unknown)
    std::string section; // the section's number text (ANSI; empty: unknown)
    long long saved = 0; // when the editor last wrote it
};

// Reads a kept file's note (its INI text); what the note does not say stays empty.
RecoveredEdit recoveredEditOf(const std::string& path, const std::string& note, long long modified);

// Stores the kept text as a new version of the section of slot named by the
// edit, under the project's command lock, then writes it at once when the
// project auto-saves. kNoSection in code when the section is not there.
StoreError restoreRecoveredEdit(RixPIO& store, int slot, const RecoveredEdit& edit, int numberFormat,
                                codenum& code);

} // namespace tamrin
