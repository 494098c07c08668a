// The processes a message box is shown from: every running child of the program is found and ended,
// whatever it runs, and one that has already ended is left alone; a child forked while a box is up goes
// with the process that forked it, one forked otherwise outlives it.
#include "platform/window/BoxProcesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <sys/prctl.h>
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
    const std::vector<int> children = BoxProcesses();
    return std::find(children.begin(), children.end(), pid) != children.end();
}

TEST(BoxProcesses, EveryRunningChildIsFoundAndEndedWhateverItRuns)
{
    const pid_t fork = StartChild(false);
    const pid_t other = StartChild(true);
    const pid_t ended = StartChild(false);
    ASSERT_GT(fork, 0);
    ASSERT_GT(other, 0);
    ASSERT_GT(ended, 0);
    ::kill(ended, SIGKILL);
    // Killed but not yet waited for: a zombie, which holds nothing.
    for (int i = 0; i < 500 && Listed(ended); ++i)
        ::usleep(10'000);
    EXPECT_TRUE(Listed(fork));
    EXPECT_TRUE(Listed(other));
    EXPECT_FALSE(Listed(ended));

    EXPECT_EQ(EndBoxProcesses(), 2);
    for (const pid_t pid : {fork, other}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ::waitpid(ended, nullptr, 0);
    EXPECT_TRUE(BoxProcesses().empty());
}

// The program a process runs now, as its name: "sleep" once a child's exec is done.
std::string RunningProgram(pid_t pid)
{
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    return name;
}

// A middle process forks "sleep" (with a guard alive, or not), waits until the exec is done, says the
// child's id and ends as a kill -9 would end it. The test collects orphans, so the grandchild's end comes
// back to it.
TEST(BoxProcesses, AChildForkedWhileABoxIsUpGoesWithTheProcessThatForkedIt)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool guarded : {true, false}) {
        SCOPED_TRACE(guarded ? "forked with a guard" : "forked without one");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t middle = ::fork();
        if (middle == 0) {
            std::optional<BoxProcessesGuard_t> guard;
            if (guarded)
                guard.emplace();
            const pid_t box = StartChild(true);
            for (int i = 0; i < 500 && RunningProgram(box) != "sleep"; ++i)
                ::usleep(10'000);
            (void)!::write(fds[1], &box, sizeof box);
            ::raise(SIGKILL);
        }
        ASSERT_GT(middle, 0);
        ::close(fds[1]);
        pid_t box = 0;
        ASSERT_EQ(::read(fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        ::close(fds[0]);
        ASSERT_EQ(::waitpid(middle, nullptr, 0), middle);
        if (guarded) {
            int status = 0;
            ASSERT_EQ(::waitpid(box, &status, 0), box);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            // Still running a while after its parent has gone; then ended here.
            ::usleep(200'000);
            EXPECT_EQ(::waitpid(box, nullptr, WNOHANG), 0);
            ::kill(box, SIGKILL);
            ::waitpid(box, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
