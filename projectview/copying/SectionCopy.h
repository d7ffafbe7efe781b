#pragma once
// Copying the marked sections of one project into another (a new project or
// one dragged onto): the copy options, the marks kept for a drag, and the
// copy itself under the target's command lock.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamrin {

class ChkPoint;
class RixPIO;

// What the copy dialog chose.
struct CopyChoice {
    int versions = 1;       // 0 the selected versions, 1 also each chain's root, 2 each chain up to its current
    bool structured = true; // structured masters too
    bool newProject = true; // else by dragging onto another project
    bool keepLayout = true; // each section keeps its own header layout
    bool keepFormat = true; // and its own format settings
};

// The store's copy flags of a choice.
int copyOptions(const CopyChoice& choice);

// The marks of a project as they stood, to be set again later: a drag copies
// what was marked when it started, whatever marking commands ran meanwhile.
struct KeptMarks {
    int slot = -1;
    std::string projectPath; // the project the marks belong to
    std::vector<std::pair<codenum, std::uint32_t>> marks;
};
KeptMarks keepMarks(RixPIO& store, int slot);
// False (nothing marked) when the slot no longer holds the same project.
bool restoreMarks(RixPIO& store, const KeptMarks& kept);

// Copies source's marked sections into target while holding target's command
// lock; -34 (nothing copied) when another command holds it.
StoreError copyMarkedSections(RixPIO& store, ChkPoint* checkpoints, int target, int source, int options, int& count);
// The message of a failed copy: the project is full, busy, or the error.
std::string copyFailureText(StoreError rc, const char* where);

} // namespace tamrin
