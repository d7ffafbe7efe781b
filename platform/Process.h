#pragma once
// Starting other programs: always by absolute path with an argument list,
// never through a shell, and every child is reaped.
#include <string>
#include <vector>

namespace tamrin {

struct ProcessOutcome {
    enum class State { NotStarted, Running, Exited, Signalled, TimedOut };
    State state = State::NotStarted;
    int exitStatus = -1; // Exited: the exit status; Signalled: the signal number; TimedOut: -1
    int error = 0;       // NotStarted: the errno (ENOENT, EACCES, ENOEXEC, E2BIG, ENOMEM, EINVAL)
    bool succeeded() const { return state == State::Exited && exitStatus == 0; }
};

// Starts program (must be an absolute path; EINVAL otherwise) with args as
// argv[1..] and the current environment; descriptors above 2 are not passed on.
// With wait, waits for the end and reports how it ended; without, returns
// Running and a background thread reaps the child when it ends.
ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, bool wait);

// The same, waiting at most limitMs: a program still running then is killed
// with everything it started (it runs in a process group of its own) and the
// outcome is TimedOut.
ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, int limitMs);

// The same, the child reading nothing (/dev/null) and writing its output and
// its errors into the file outputPath (made, or emptied, with mode 0600).
ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, int limitMs,
                          const std::string& outputPath);

// The first of the given absolute folders holding an executable file name;
// empty when none does. For finding helper programs at fixed system places.
std::string findProgramIn(const std::vector<std::string>& folders, const std::string& name);

} // namespace tamrin
