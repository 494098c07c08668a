#pragma once
// A child process for the tests: started with the test's environment (plus additions), its standard
// output (with its standard error, when asked) readable line by line, and its end awaited with a
// generous hang guard.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class ChildProcess
{
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnvironment = {}, bool withStderr = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    int Pid() const { return m_Pid; }
    // The next line of output without its line end; empty at the end of the output or after the guard.
    std::string ReadLine(std::chrono::seconds guard = std::chrono::seconds(60));
    // Every line still to come, each with its line end, up to the end of the output (or an empty line,
    // or a guard's wait for the next line).
    std::string ReadRest(std::chrono::seconds guard = std::chrono::seconds(10));
    // The exit code, or -1 when the process was ended by a signal or did not end within the guard
    // (then it is killed).
    int Wait(std::chrono::seconds guard = std::chrono::seconds(60));
    void Signal(int signal);

private:
    int m_Pid = -1;
    int m_Out = -1;
    std::string m_Buffer;
    bool m_bEnded = false;
};


extern char** environ;

inline ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnvironment, bool withStderr)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's environment, with the additions replacing variables of the same name.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.compare(0, name.size(), name) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // fork and exec rather than posix_spawn: the child is killed when the test dies, so a failed test
    // never leaves a running program behind that holds the test's output open.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (withStderr)
            ::dup2(pipeFds[1], STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0)
        m_Pid = pid;
    ::close(pipeFds[1]);
    m_Out = pipeFds[0];
}

inline ChildProcess::~ChildProcess()
{
    if (m_Pid > 0 && !m_bEnded) {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
    }
    if (m_Out >= 0)
        ::close(m_Out);
}

inline std::string ChildProcess::ReadLine(std::chrono::seconds guard)
{
    const auto deadline = std::chrono::steady_clock::now() + guard;
    for (;;) {
        const size_t end = m_Buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_Buffer.substr(0, end);
            m_Buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_Out < 0)
            return {};
        pollfd p{m_Out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = ::read(m_Out, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_Buffer.append(chunk, static_cast<size_t>(n));
    }
}

inline std::string ChildProcess::ReadRest(std::chrono::seconds guard)
{
    std::string text;
    for (std::string line = ReadLine(guard); !line.empty(); line = ReadLine(guard))
        text += line + "\n";
    return text;
}

inline int ChildProcess::Wait(std::chrono::seconds guard)
{
    if (m_Pid <= 0 || m_bEnded)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + guard;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(m_Pid, &status, WNOHANG);
        if (done == m_Pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
            m_bEnded = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_bEnded = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void ChildProcess::Signal(int signal)
{
    if (m_Pid > 0 && !m_bEnded)
        ::kill(m_Pid, signal);
}
