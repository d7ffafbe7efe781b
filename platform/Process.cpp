/*
 * Starts programs by absolute path with posix_spawn and reports how they ended. The runProcess()
 * forms all go through spawnProgram(), which checks the file first, and then wait without limit,
 * wait up to a limit, or leave the reaping to a detached thread. Limited runs give the child its
 * own process group, so that a timeout can end its helpers too. findProgramIn() uses the same file
 * check to pick a program from a list of folders.
 */
#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tamrin {
namespace {

ProcessOutcome outcomeOf(int status)
{
    // exitStatus holds an exit code or a signal number, and state tells which: exit(3) gives
    // Exited with 3, a SIGKILL gives Signalled with 9.
    ProcessOutcome out;
    if (WIFEXITED(status)) {
        out.state = ProcessOutcome::State::Exited;
        out.exitStatus = WEXITSTATUS(status);
    } else {
        out.state = ProcessOutcome::State::Signalled;
        out.exitStatus = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    return out;
}

ProcessOutcome waitFor(pid_t pid)
{
    int status = 0;
    pid_t r;
    // A signal handled in this process can interrupt the wait; giving up then would leave the
    // child unreaped.
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        ProcessOutcome out;
        out.error = errno;
        return out;
    }
    return outcomeOf(status);
}

// Polls for the end, in steps that grow from 1 ms to 20 ms, up to limitMs;
// then the child's whole group is killed and reaped.
ProcessOutcome waitWithLimit(pid_t pid, int limitMs)
{
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps changes of the system time from stretching or cutting the limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return outcomeOf(status);
        if (r < 0 && errno != EINTR) {
            ProcessOutcome out;
            out.error = errno;
            return out;
        }
        // Tested after the poll, so even a limit of 0 looks at the child once.
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(step);
        // The waits run 1, 2, 4, 8, 16 and then 20 ms, so a short program is noticed quickly and a
        // long one costs little.
        step = std::min(step * 2, std::chrono::milliseconds(20));
    }
    ::kill(-pid, SIGKILL);
    // Reaps the killed child so no zombie stays. Its status is dropped: the result is TimedOut
    // even if it ended just before the kill.
    waitFor(pid);
    ProcessOutcome out;
    out.state = ProcessOutcome::State::TimedOut;
    return out;
}

// posix_spawn reports a failed exec, but a missing or non-executable file is
// found here first so the error is the clear one.
int checkExecutable(const std::string& program)
{
    if (program.empty() || program[0] != '/')
        return EINVAL;
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0)
        return errno;
    // A folder can pass the X_OK test below, so other kinds of file are ruled out here.
    if (!S_ISREG(st.st_mode))
        return EACCES;
    if (::access(program.c_str(), X_OK) != 0)
        return errno;
    return 0;
}

// Starts program; pid receives the child, or an outcome with the error is
// returned. With an outputPath the child's output and errors go there.
ProcessOutcome spawnProgram(const std::string& program, const std::vector<std::string>& args, bool ownGroup,
                            pid_t& pid, const std::string* outputPath = nullptr)
{
    ProcessOutcome out;
    if (const int e = checkExecutable(program)) {
        out.error = e;
        return out;
    }
    std::vector<char*> argv;
    // Two more than args: the program's own path in front and the closing null.
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputPath) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                         0600);
        // Must follow the open of 1: descriptor 2 then shares that file and its offset, so output
        // and errors don't overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // Comes last and leaves the child only descriptors 0, 1 and 2.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group numbered like the child's pid, which is what kill(-pid) in
        // waitWithLimit() relies on.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not read.
    if (rc != 0)
        out.error = rc;
    else
        out.state = ProcessOutcome::State::Running;
    return out;
}

} // namespace

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, bool wait)
{
    pid_t pid = 0;
    ProcessOutcome out = spawnProgram(program, args, false, pid);
    if (out.state != ProcessOutcome::State::Running)
        return out;
    if (wait)
        return waitFor(pid);
    // The caller gets Running at once; the thread only reaps the child, and how it ended is not
    // reported.
    std::thread([pid] { waitFor(pid); }).detach();
    return out;
}

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, int limitMs)
{
    pid_t pid = 0;
    const ProcessOutcome out = spawnProgram(program, args, true, pid);
    if (out.state != ProcessOutcome::State::Running)
        return out;
    return waitWithLimit(pid, limitMs);
}

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, int limitMs,
                          const std::string& outputPath)
{
    pid_t pid = 0;
    const ProcessOutcome out = spawnProgram(program, args, true, pid, &outputPath);
    if (out.state != ProcessOutcome::State::Running)
        return out;
    return waitWithLimit(pid, limitMs);
}

std::string findProgramIn(const std::vector<std::string>& folders, const std::string& name)
{
    // A name with a '/' could lead out of the listed folders.
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    for (const auto& folder : folders) {
        // Relative folders are skipped, so the result does not depend on the working directory;
        // the first match in list order wins.
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
        if (checkExecutable(path) == 0)
            return path;
    }
    return {};
}

} // namespace tamrin
