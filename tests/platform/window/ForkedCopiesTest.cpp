// The program's forks are found among its children and ended; a child that runs another program, and
// a fork that has already ended, are left alone.
#include "platform/window/ForkedCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that waits until it is killed: a fork of the test, or the program "sleep".
pid_t StartChild(bool runOtherProgram)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (runOtherProgram)
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        for (;;)
            ::pause();
    }
    return pid;
}

bool Listed(pid_t pid)
{
    const std::vector<int> copies = ForkedCopies();
    return std::find(copies.begin(), copies.end(), pid) != copies.end();
}

TEST(ForkedCopies, OnlyTheRunningForksOfThisProgramAreFoundAndEnded)
{
    const pid_t fork = StartChild(false);
    const pid_t other = StartChild(true);
    const pid_t ended = StartChild(false);
    ASSERT_GT(fork, 0);
    ASSERT_GT(other, 0);
    ASSERT_GT(ended, 0);
    // The exec takes its time: until then the child is a fork.
    for (int i = 0; i < 500 && Listed(other); ++i)
        ::usleep(10'000);
    ::kill(ended, SIGKILL);
    // Killed but not yet waited for: a zombie, which runs nothing.
    for (int i = 0; i < 500 && Listed(ended); ++i)
        ::usleep(10'000);
    EXPECT_TRUE(Listed(fork));
    EXPECT_FALSE(Listed(other));
    EXPECT_FALSE(Listed(ended));

    EXPECT_EQ(EndForkedCopies(), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(fork, &status, 0), fork);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(::waitpid(other, &status, WNOHANG), 0) << "the other program still runs";
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::waitpid(ended, nullptr, 0);
    EXPECT_TRUE(ForkedCopies().empty());
}

} // namespace
