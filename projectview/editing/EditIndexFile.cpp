/*
 * Builds the name parts of an index file, writes its single line and removes it again. The path is
 * handed out only when writing, permission change and closing have all succeeded; after any
 * failure the partial file is removed and the first error is reported.
 */
#include "projectview/editing/EditIndexFile.h"

#include "platform/PrivateTemp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamrin {

EditIndexFileName editIndexFileName(EditorKind kind, RunMode runMode, bool frenchInterface, int execFileCounter)
{
    // Run 3 in the French interface gives "PXRExec3" and ".spe", even for the library kind.
    if (runMode == RunMode::ExecFile)
        return {"PXRExec" + std::to_string(execFileCounter), frenchInterface ? ".spe" : ".spd"};
    return {"PXR", frenchInterface && kind != EditorKind::Library ? ".spe" : ".spd"};
}

EditIndexFileResult writeEditIndexFile(const EditIndexFileName& name, const std::string& line)
{
    EditIndexFileResult result;
    const TempFile file = createTempFile(name.prefix, name.suffix);
    if (file.path.empty()) {
        result.error = file.error;
        result.message = std::strerror(file.error);
        return result;
    }
    std::size_t done = 0;
    // A write may take only part of the line, so the loop goes on from done. An interrupted call
    // is repeated, and a result of 0 becomes EIO, as it would otherwise loop forever.
    while (done < line.size()) {
        const ssize_t n = ::write(file.fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result.error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(file.fd, S_IRUSR) != 0 && !result.error)
        result.error = errno;
    // Closing can report a write error that came late, so it is checked too, without replacing an
    // earlier error.
    if (::close(file.fd) != 0 && !result.error)
        result.error = errno;
    if (result.error) {
        result.message = std::strerror(result.error);
        removeEditIndexFile(file.path);
        return result;
    }
    result.path = file.path;
    return result;
}

bool removeEditIndexFile(const std::string& path)
{
    if (path.empty())
        return true;
    // A read-only file is removed all the same: removal needs only the folder.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace tamrin
