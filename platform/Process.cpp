#include "platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tamrin {
namespace {

ProcessOutcome waitFor(pid_t pid)
{
    ProcessOutcome out;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        out.error = errno;
        return out;
    }
    if (WIFEXITED(status)) {
        out.state = ProcessOutcome::State::Exited;
        out.exitStatus = WEXITSTATUS(status);
    } else {
        out.state = ProcessOutcome::State::Signalled;
        out.exitStatus = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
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
    if (!S_ISREG(st.st_mode))
        return EACCES;
    if (::access(program.c_str(), X_OK) != 0)
        return errno;
    return 0;
}

} // namespace

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, bool wait)
{
    ProcessOutcome out;
    if (const int e = checkExecutable(program)) {
        out.error = e;
        return out;
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        out.error = rc;
        return out;
    }
    if (wait)
        return waitFor(pid);
    std::thread([pid] { waitFor(pid); }).detach();
    out.state = ProcessOutcome::State::Running;
    return out;
}

std::string findProgramIn(const std::vector<std::string>& folders, const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    for (const auto& folder : folders) {
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
        if (checkExecutable(path) == 0)
            return path;
    }
    return {};
}

} // namespace tamrin
