#include "platform/window/BoxProcesses.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <system_error>
#include <unistd.h>

namespace {

// How many guards live; read in the child right after a fork, where only plain reads are safe.
std::atomic<int> g_Guards{0};
// The forking process's id, taken just before each fork, for the child to compare with its parent.
std::atomic<pid_t> g_Forker{0};

void BeforeFork()
{
    g_Forker = ::getpid();
}

void InChild()
{
    if (g_Guards.load() == 0)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the request was made: then nothing would ever send the signal.
    if (::getppid() != g_Forker.load())
        ::_exit(0);
}

// The state and the parent's id as /proc/<pid>/stat gives them: the third and fourth fields, after the
// name in parentheses (which may itself hold spaces and parentheses, hence the last ')').
bool ReadStat(const std::filesystem::path& process, char& state, int& parent)
{
    std::ifstream stat(process / "stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size())
        return false;
    // ") S <ppid> ..."
    state = line[close + 2];
    parent = std::atoi(line.c_str() + close + 4);
    return true;
}

} // namespace

BoxProcessesGuard_t::BoxProcessesGuard_t()
{
    static std::once_flag installed;
    std::call_once(installed, [] { ::pthread_atfork(BeforeFork, nullptr, InChild); });
    ++g_Guards;
}

BoxProcessesGuard_t::~BoxProcessesGuard_t()
{
    --g_Guards;
}

std::vector<int> BoxProcesses()
{
    std::vector<int> children;
    std::error_code error;
    const int me = static_cast<int>(::getpid());
    // Stepped without exceptions: a descriptor closed under the walk (SDL closes a box helper's pipe twice
    // as the helper is ended) ends it, with the children found so far, rather than the program.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char state = 0;
        int parent = -1;
        // A child that has ended (a zombie) holds no box any more.
        if (ReadStat(entry.path(), state, parent) && parent == me && state != 'Z' && state != 'X')
            children.push_back(std::atoi(name.c_str()));
    }
    return children;
}

int EndBoxProcesses()
{
    int ended = 0;
    for (const int pid : BoxProcesses())
        ended += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    return ended;
}
