#pragma once
// Every write, flush, truncation, rename and removal the store makes to a
// project file, its journal or a Save As goes through these few calls, so a
// test can make any one of them fail (a full disk) or end the process right
// there (a crash), and so each failure keeps its cause for the message.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tamrin::filewrites {

enum class Op { Write, Sync, Truncate, Rename, Remove, SyncFolder };

struct Call {
    Op op = Op::Write;
    int fd = -1;                          // Write, Sync, Truncate
    std::uint64_t offset = 0;             // Write: where; Truncate: the new length
    std::span<const std::uint8_t> bytes;  // Write
    const std::string* path = nullptr;    // Rename (the old name), Remove, SyncFolder
};

// Called before every call: 0 lets it run, an errno fails it with that
// error, kSkip lets a sync report success without running. The hook keeps
// its own count of calls; it must not replace itself while it runs.
inline constexpr int kSkip = -1;
using Hook = std::function<int(const Call&)>;
void setHook(Hook hook);

// Each returns 0 or the errno of the failure.
int writeAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes);
int sync(int fd);
int truncate(int fd, std::uint64_t length);
int rename(const std::string& from, const std::string& to);
int remove(const std::string& path);
// Flushes the folder holding path, so a rename or removal in it is durable.
int syncFolderOf(const std::string& path);

// The errno of the last call that failed on this thread (0 when none has).
int lastError();
// Records a failure of a step that is not one of these calls (an open); returns error.
int noteError(int error);
// Forgets the last failure (before an operation whose own failure is wanted).
void clearError();
// What an errno means to the person saving: "the disk is full", ...
std::string causeText(int error);

} // namespace tamrin::filewrites
