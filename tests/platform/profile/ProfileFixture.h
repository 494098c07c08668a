#pragma once
// Writes small ini files into the test's scratch folder, and makes writes fail as a full disk does.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

inline std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    std::filesystem::path p = std::filesystem::current_path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

inline std::string ReadFixture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// While it lives no file of the process can grow past a few bytes, root's neither: a save fails while it
// writes its temporary file, as on a full disk ("File too large" in place of "No space left on device").
class FileSizeLimit_t
{
public:
    explicit FileSizeLimit_t(rlim_t bytes = 16)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        rlimit tiny = m_Saved;
        tiny.rlim_cur = bytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FileSizeLimit_t()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit_t(const FileSizeLimit_t&) = delete;
    FileSizeLimit_t& operator=(const FileSizeLimit_t&) = delete;
    bool IsSet() const { return m_Set; }

private:
    rlimit m_Saved{};
    bool m_Set = false;
};
