#include "platform/WriteAll.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tamrin {
namespace {

// A pipe takes 64 KiB at most before a reader drains it: a larger buffer is
// written in several calls, and a closed reader makes the write fail.
TEST(WriteAll, WritesEveryByteAndReportsAFailedWrite)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string bytes(200000, 'x');
    std::string got;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        ::_exit(writeAllToFd(fds[1], bytes) ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[8192];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got, bytes);

    EXPECT_TRUE(writeAllToFd(-1, ""));
    EXPECT_FALSE(writeAllToFd(-1, "x"));
}

} // namespace
} // namespace tamrin
