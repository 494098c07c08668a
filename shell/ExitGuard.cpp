#include "shell/ExitGuard.h"

#include "core/ConsoleLog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<bool> g_bGuarding{false};

// The first thread to call exit() ends the process; one that calls it at the same time waits for that end.
void EndAtOnce(int status, void*)
{
    if (!g_bGuarding)
        return;
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;)
            ::pause();
    }
    ConsoleWarningF("exit(%d) was called while the game ran: the program ends at once, without its teardown.",
                    status);
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

ExitGuard_t::ExitGuard_t()
{
    Renew();
}

ExitGuard_t::~ExitGuard_t()
{
    g_bGuarding = false;
}

void ExitGuard_t::Renew()
{
    g_bGuarding = true;
    // on_exit rather than atexit: the handler learns the code the process is to end with.
    ::on_exit(EndAtOnce, nullptr);
}
