#pragma once
// sway, a tiling Wayland compositor, headless with one output and its Xwayland, for tests of the program
// as a process of its own in sway's X server. sway runs with a runtime folder of its own; it refuses to
// run as root, so a root test starts it as nobody and lets itself and the program onto its Xwayland.
// Start it while the test program has no other thread: the child that lets root in uses Xlib after fork.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "ChildProcess.h"
#include "WindowOnScreen.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Debian's nobody and nogroup: the user sway runs as when the test is root.
inline constexpr uid_t kNobody = 65534;

inline bool Installed(const char* program)
{
    return ::access(program, X_OK) == 0;
}

inline bool SwayInstalled()
{
    return Installed("/usr/bin/sway") && Installed("/usr/bin/Xwayland") && Installed("/usr/bin/swaymsg");
}

// A file sway's user can read whatever the umask.
inline void WriteForAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// As the user Xwayland runs as (the only one it lets in), lets root's programs in too. The child uses Xlib:
// called while the test program has no other thread.
inline bool LetRootIn(const std::string& display)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The test's working folder may be one only root may enter (a checkout in /root).
        if (::chdir("/") != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        Display* x = XOpenDisplay(display.c_str());
        if (!x)
            ::_exit(3);
        char type[] = "localuser", user[] = "root";
        XServerInterpretedAddress root{sizeof type - 1, sizeof user - 1, type, user};
        XHostAddress host{FamilyServerInterpreted, sizeof root, reinterpret_cast<char*>(&root)};
        XAddHost(x, &host);
        XSync(x, False);
        XCloseDisplay(x);
        ::_exit(0);
    }
    if (pid < 0)
        return false;
    int status = 0;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > guard) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// sway, headless, with one output of the given size and its Xwayland, in a folder of its own; ended with
// the object.
class SwaySession
{
public:
    static constexpr int kScreenWidth = 1024, kScreenHeight = 768;

    // systemRoot: a root folder of another system (a later Debian's) to run that system's sway and Xwayland from,
    // as nobody, through chroot; the root shares /tmp with this machine, where the sockets and the
    // session's folder lie. Empty: this machine's sway.
    explicit SwaySession(const std::filesystem::path& systemRoot = {})
        : m_Folder(std::filesystem::temp_directory_path() /
                   ("velmora-sway-" + std::to_string(::getpid()) + "-" + std::to_string(NextSession())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(m_Folder);
        const fs::path runtime = m_Folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(m_Folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(runtime, fs::perms::owner_all);
        const bool root = ::geteuid() == 0;
        if (root && ::chown(runtime.c_str(), kNobody, kNobody) != 0)
            return;
        // The X servers' socket folder as an X server makes it, should sway's user be the first to need it.
        ::mkdir("/tmp/.X11-unix", 01777);
        // sway hands its programs the Xwayland display and its own socket: the script passes them on.
        m_Session = runtime / "session";
        const std::string session = "\"" + m_Session.string() + "\"";
        WriteForAll(m_Folder / "started.sh", "printf '%s\\n%s\\n' \"$DISPLAY\" \"$SWAYSOCK\" > " + session +
                                                 ".new\nmv " + session + ".new " + session + "\n");
        WriteForAll(m_Folder / "config", "xwayland enable\noutput HEADLESS-1 resolution " +
                                             std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                                             "\nexec /bin/sh " + (m_Folder / "started.sh").string() + "\n");
        const std::string nobody = std::to_string(kNobody);
        std::string as = root ? "/usr/bin/setpriv --reuid=" + nobody + " --regid=" + nobody +
                                    " --clear-groups --pdeathsig SIGKILL "
                              : std::string();
        if (!systemRoot.empty()) {
            // Only root may enter another system's root; there the root's own setpriv makes it nobody.
            if (!root)
                return;
            as = "/usr/sbin/chroot '" + systemRoot.string() + "' " + as;
        }
        // sway answers a request that comes while a change of its own layout is on its way with the
        // window as it was before, and lets such a change land within 200 ms unless the window draws at
        // its new size first. Given 300 ms, the requests the program makes as full screen ends meet the
        // change every time, as they do most times at 200.
        const std::string sway = as + "/usr/bin/sway -D txn-timeout=300 -c '" + (m_Folder / "config").string() +
                                 "'";
        const std::string log = " >'" + (m_Folder / "sway.log").string() + "' 2>&1";
        // sway and the programs it starts (a terminal) start in the session's folder, which sway's user may
        // enter: the test's own working folder may be one only root may (a checkout in /root).
        m_pSway = std::make_unique<ChildProcess>(
            "/bin/sh", std::vector<std::string>{"-c", "cd '" + m_Folder.string() + "' && exec " + sway + log},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + m_Folder.string(),
                                     "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                                     "LD_PRELOAD="});
        if (!m_pSway->Started() || !ReadSession())
            return;
        if (root && !LetRootIn(m_Display))
            return;
        m_X.reset(XOpenDisplay(m_Display.c_str()));
        m_bReady = m_X != nullptr;
    }

    ~SwaySession()
    {
        m_X.reset();
        if (m_pSway) {
            m_pSway->Signal(SIGTERM);
            m_pSway->Wait(std::chrono::seconds(10));
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Ready() const { return m_bReady; }
    const std::string& Name() const { return m_Display; }
    Display* X() const { return m_X.get(); }
    std::string Log() const { return ReadText(m_Folder / "sway.log"); }
    // Runs sway's commands (swaymsg's, e.g. "[id=4194306] fullscreen toggle", several joined by "; ").
    // True once sway has carried them all out.
    bool Command(const std::string& commands) const
    {
        return ChildProcess("/usr/bin/swaymsg", {"-s", m_Socket, commands}).Wait(std::chrono::seconds(30)) == 0;
    }

    // Where sway lays the X window out: its content on the screen, and whether it has it full screen.
    // False while its tree names no such window.
    bool Tile(Window window, WindowRect_t& content, bool& fullscreen) const
    {
        const std::string tree = Tree();
        // A window's node names its box, then its content's box within it, then the window, then (after its
        // empty lists of children) whether it is full screen.
        const size_t at = tree.find("\"window\":" + std::to_string(window) + ",");
        if (at == std::string::npos)
            return false;
        const size_t mode = tree.find("\"fullscreen_mode\":", at);
        WindowRect_t box, inner;
        int full = 0;
        if (!ReadBox(tree, tree.rfind("\"rect\":", at), box) ||
            !ReadBox(tree, tree.rfind("\"window_rect\":", at), inner) || mode == std::string::npos ||
            std::sscanf(tree.c_str() + mode, "\"fullscreen_mode\":%d", &full) != 1)
            return false;
        content = {box.left + inner.left, box.top + inner.top, box.left + inner.right, box.top + inner.bottom};
        fullscreen = full != 0;
        return true;
    }

    // sway's tree names a window of this Wayland program (its app_id, e.g. "foot").
    bool Shows(const std::string& appId) const { return Tree().find("\"app_id\":\"" + appId + "\"") != std::string::npos; }

private:
    // Sessions of one test program lie in folders of their own.
    static int NextSession()
    {
        static std::atomic<int> next{0};
        return next++;
    }

    // sway's tree of outputs, workspaces and windows, as its JSON without blanks.
    std::string Tree() const
    {
        std::string tree;
        if (FILE* out = ::popen(("/usr/bin/swaymsg -s '" + m_Socket + "' -t get_tree -r 2>/dev/null").c_str(), "r")) {
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
                for (size_t i = 0; i < n; ++i)
                    if (chunk[i] != ' ' && chunk[i] != '\n')
                        tree += chunk[i];
            ::pclose(out);
        }
        return tree;
    }

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A box of sway's tree, {"x":..,"y":..,"width":..,"height":..}, named at from.
    static bool ReadBox(const std::string& tree, size_t from, WindowRect_t& box)
    {
        const size_t open = from == std::string::npos ? from : tree.find('{', from);
        int x = 0, y = 0, w = 0, h = 0;
        if (open == std::string::npos ||
            std::sscanf(tree.c_str() + open, "{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d}", &x, &y, &w, &h) != 4)
            return false;
        box = {x, y, x + w, y + h};
        return true;
    }

    // Waits for the script sway started; the guard only ends a hang.
    bool ReadSession()
    {
        for (int i = 0; i < 1200; ++i) {
            std::ifstream in(m_Session);
            if (std::getline(in, m_Display) && std::getline(in, m_Socket))
                return !m_Display.empty() && !m_Socket.empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path m_Folder;
    std::filesystem::path m_Session;
    std::unique_ptr<ChildProcess> m_pSway;
    std::string m_Display;
    std::string m_Socket;
    DisplayPtr m_X;
    bool m_bReady = false;
};

// Waits until the window covers sway's screen (the intro in full screen) and has the keyboard: sway hands
// a new window the focus a moment after it shows it. The guard only ends a hang.
inline bool WaitForIntro(Display* x, Window window)
{
    for (int i = 0; i < 600; ++i) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        if (focus == window &&
            LookAt(x, window).client == WindowRect_t{0, 0, SwaySession::kScreenWidth, SwaySession::kScreenHeight})
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
