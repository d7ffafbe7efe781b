#pragma once
// Runs work in a child process whose files may not grow past a limit: the
// write that would cross it is cut short there and the next one ends the
// child by SIGXFSZ, as a crash in the middle of writing would; with
// failWrites the signal is ignored and that write fails (EFBIG), as on a
// full disk. Sweeping the limit over the bytes an operation writes stops it
// at each of its writes in turn.
#include <csignal>
#include <cstddef>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrin::testing {

enum class ChildEnd { Finished, Failed, Killed, Other };

inline ChildEnd runUnderFileSizeLimit(std::size_t limit, bool failWrites, const std::function<bool()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, failWrites ? SIG_IGN : SIG_DFL);
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return ChildEnd::Other;
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGXFSZ ? ChildEnd::Killed : ChildEnd::Other;
    if (!WIFEXITED(status))
        return ChildEnd::Other;
    return WEXITSTATUS(status) == 0 ? ChildEnd::Finished : WEXITSTATUS(status) == 1 ? ChildEnd::Failed : ChildEnd::Other;
}

} // namespace tamrin::testing
