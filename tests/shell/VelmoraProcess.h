#pragma once
// The program itself, started as a process of its own on an X display, with a profile and a lock folder
// of the test's own (both removed with the object; the process is killed if it is still running).
#include "ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class VelmoraProcess
{
public:
    // A profile that can be neither read nor written, root's neither: a file where its folder should be.
    static constexpr const char* kBlockedProfile = "<blocked>";

    // options: lines of the profile's options section, e.g. "FullScreen=0\n", or kBlockedProfile; tag
    // names the run's folder; environment: variables added to the test's (VELMORA_HEADLESS=0 shows the
    // message boxes).
    VelmoraProcess(const std::string& display, const std::string& tag, const std::string& options,
                   const std::vector<std::string>& environment = {})
        : m_Home(std::filesystem::temp_directory_path() / ("velmora-" + tag + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_Home);
        std::filesystem::create_directories(m_Home / "config");
        std::filesystem::create_directories(m_Home / "runtime");
        std::filesystem::permissions(m_Home / "runtime", std::filesystem::perms::owner_all);
        if (options == kBlockedProfile) {
            std::ofstream(m_Home / "config" / "Quarnefel") << "not a folder\n";
        } else {
            std::filesystem::create_directories(m_Home / "config" / "Quarnefel");
            std::ofstream(Profile()) << "[Korvel\\Options]\n" << options;
        }
        std::vector<std::string> env{"DISPLAY=" + display, "XDG_CONFIG_HOME=" + (m_Home / "config").string(),
                                     "XDG_RUNTIME_DIR=" + (m_Home / "runtime").string()};
        env.insert(env.end(), environment.begin(), environment.end());
        m_pProcess = std::make_unique<ChildProcess>(VELMORA_STAGE_DIR "/velmora", std::vector<std::string>{}, env, true);
        m_Environment = std::move(env);
    }
    ~VelmoraProcess()
    {
        m_pProcess.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Home, ignored);
    }
    VelmoraProcess(const VelmoraProcess&) = delete;
    VelmoraProcess& operator=(const VelmoraProcess&) = delete;

    ChildProcess& Process() { return *m_pProcess; }
    // Waits for the program's end: empty when it ended with code 0, else "ended with N; " (-1: still
    // running at the guard, and then killed, or killed by a signal).
    std::string WaitForItsEnd(std::chrono::seconds guard = std::chrono::seconds(30))
    {
        const int code = m_pProcess->Wait(guard);
        return code == 0 ? std::string() : "ended with " + std::to_string(code) + "; ";
    }
    std::filesystem::path Profile() const { return m_Home / "config" / "Quarnefel" / "Velmora.ini"; }
    // The player starts the program again while it runs: the second start asks this one to come to the
    // front and ends. Its line, with its exit code after it ("... front.\n0").
    std::string StartAgain()
    {
        ChildProcess second(VELMORA_STAGE_DIR "/velmora", {}, m_Environment, true);
        const std::string line = second.ReadLine(std::chrono::seconds(30));
        return line + "\n" + std::to_string(second.Wait(std::chrono::seconds(30)));
    }

private:
    std::filesystem::path m_Home;
    std::vector<std::string> m_Environment;
    std::unique_ptr<ChildProcess> m_pProcess;
};
