#pragma once
// Whether an editing session still holds a section's working file. Linux
// keeps no record of which program has a file open, so the editor bridge
// answers for its sessions; the store asks before it deletes a working file.
// Without a guard installed the advisory write lock alone decides.
#include <string>

namespace tamrin {

class WorkingFileGuard {
public:
    virtual ~WorkingFileGuard() = default;
    virtual bool isHeld(const std::string& path) const = 0;
};

} // namespace tamrin
