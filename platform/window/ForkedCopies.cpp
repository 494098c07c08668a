#include "platform/window/ForkedCopies.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// The parent's id as /proc/<pid>/stat gives it: the fourth field, after the name in parentheses (which
// may itself hold spaces and parentheses, hence the last ')').
int ParentOf(const std::filesystem::path& process)
{
    std::ifstream stat(process / "stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size())
        return -1;
    // ") S <ppid> ..."
    return std::atoi(line.c_str() + close + 4);
}

} // namespace

std::vector<int> ForkedCopies()
{
    std::vector<int> copies;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return copies;
    const int me = static_cast<int>(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (ParentOf(entry.path()) != me)
            continue;
        // A child that has ended (a zombie) has no executable any more.
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) == self && !unreadable)
            copies.push_back(std::atoi(name.c_str()));
    }
    return copies;
}

int EndForkedCopies()
{
    int ended = 0;
    for (const int pid : ForkedCopies())
        ended += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    return ended;
}
