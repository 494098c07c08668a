/*
 * Tests SingleInstance_t, where Acquire answers First, Second or Unavailable for a lock folder,
 * Listen on the first runs a callback for each later Acquire, and Error, OwnerPid and Folder
 * report what happened. Each test gets its own empty folder, and the tests count callbacks in an
 * atomic that WaitFor polls. The cases cover a lock left by a dead process, a leftover socket
 * file, foreign bytes on the socket, a first that never listens, and a socket path that is too
 * long. Environment_t sets and restores variables so that the default folder can be checked as it
 * is taken from XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME, and refused.
 */
#include "platform/window/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The fixture shares its name with the test suite; the class under test is SingleInstance_t.
class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Short names: a socket path has room for about a hundred characters.
        static int s_Count = 0;
        // The static counter gives si1, si2 and so on across the tests of one process. remove_all
        // clears anything a previous run left at that path, so each test starts with no folder at
        // all.
        m_Folder = fs::current_path() / ("si" + std::to_string(++s_Count));
        fs::remove_all(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Folder() const { return m_Folder.string(); }

    // Writes bytes to the instance socket the way a foreign program might.
    static bool SendRaw(const std::string& path, const std::string& bytes)
    {
        // Close-on-exec keeps this descriptor out of any program a child process execs.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path and its terminating null must both fit in sun_path. A path exactly as long as
        // sun_path is refused here instead of being cut short.
        if (path.size() >= sizeof(address.sun_path)) {
            ::close(fd);
            return false;
        }
        // size() + 1 copies the terminating null as well.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Success needs connect to succeed and one write to send every byte; a short write counts
        // as failure.
        bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        return ok;
    }

    // Polls every 5 ms, up to 2000 times (about 10 s). It returns whether the count reached
    // wanted, so a callback that runs late still passes.
    static bool WaitFor(const std::atomic<int>& value, int wanted)
    {
        for (int i = 0; i < 2000 && value.load() < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return value.load() >= wanted;
    }

private:
    fs::path m_Folder;
};

TEST_F(SingleInstance, SecondInstanceAsksTheFirstAndTheFirstHearsEachRequest)
{
    SingleInstance_t first(Folder());
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(first.Listen([&] { ++requests; })) << first.Error();
    // Masking with perms::all drops the set-id and sticky bits, so the folder must be exactly
    // 0700.
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    // Each second is destroyed at the end of its pass. After pass i the count must reach i, and
    // the final check of 2 shows that no request was counted twice.
    for (int i = 1; i <= 2; ++i) {
        SingleInstance_t second(Folder());
        EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
        EXPECT_TRUE(WaitFor(requests, i));
    }
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(SingleInstance, LockIsFreeAgainOnceTheFirstEnds)
{
    {
        SingleInstance_t first(Folder());
        ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
        ASSERT_TRUE(first.Listen([] {}));
    }
    // Destroying the first must remove its socket file, and it must free the lock so the next
    // Acquire gets First again.
    EXPECT_FALSE(fs::exists(fs::path(Folder()) / "instance.sock"));
    SingleInstance_t next(Folder());
    EXPECT_EQ(next.Acquire(), SingleInstance_t::Result_e::First);
}

TEST_F(SingleInstance, LockOfAProcessThatDiedIsTakenOverAndALiveOneIsNamed)
{
    // A first instance that ends without a word (as a crash or a kill ends it): its lock file stays
    // behind, naming a process that is gone.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    // _exit skips destructors and atexit handlers, so the child leaves its lock file as a crash
    // would. Its exit status is 0 only if it was First.
    if (dead == 0) {
        SingleInstance_t first(Folder());
        ::_exit(first.Acquire() == SingleInstance_t::Result_e::First ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(fs::path(Folder()) / "instance.lock"));

    SingleInstance_t next(Folder());
    // The lock file still names the dead child, yet the next instance must take the lock over.
    ASSERT_EQ(next.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(next.Listen([&] { ++requests; })) << next.Error();
    // A later start finds this live instance, names it and reaches it.
    SingleInstance_t later(Folder());
    EXPECT_EQ(later.Acquire(), SingleInstance_t::Result_e::Second);
    // The live owner is `next`, which lives in this process, so its pid is getpid().
    EXPECT_EQ(later.OwnerPid(), ::getpid());
    EXPECT_TRUE(WaitFor(requests, 1));
}

TEST_F(SingleInstance, LeftOverSocketFileIsReplaced)
{
    fs::create_directories(Folder());
    // The folder is made 0700 so it is accepted; a regular file holding "stale" sits where the
    // socket goes, and Listen must replace it.
    fs::permissions(Folder(), fs::perms::owner_all);
    std::ofstream(fs::path(Folder()) / "instance.sock") << "stale";
    SingleInstance_t first(Folder());
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(first.Listen([&] { ++requests; })) << first.Error();
    SingleInstance_t second(Folder());
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
    EXPECT_TRUE(WaitFor(requests, 1));
}

TEST_F(SingleInstance, SecondInstanceWhileTheFirstDoesNotListenStillEnds)
{
    SingleInstance_t first(Folder());
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    SingleInstance_t second(Folder());
    // Second is expected even though nobody accepts on the socket.
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
}

TEST_F(SingleInstance, GarbageOnTheSocketIsNoRequest)
{
    SingleInstance_t first(Folder());
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(first.Listen([&] { ++requests; }));
    // Foreign bytes arrive before the real request. Only one callback may follow, and the 50 ms
    // pause gives a late, wrongly counted one time to show.
    ASSERT_TRUE(SendRaw(Folder() + "/instance.sock", "hello\n"));
    SingleInstance_t second(Folder());
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
    EXPECT_TRUE(WaitFor(requests, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(requests.load(), 1);
}

// Variables of the environment set (or, given null, unset) while it lives.
class Environment_t
{
public:
    Environment_t(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            // The old value is saved before the change, as nullopt when the variable was unset, so
            // the destructor can unset it again.
            const char* old = std::getenv(name);
            m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~Environment_t()
    {
        for (const auto& [name, value] : m_Saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

// Without a runtime folder the lock and the socket go to velmora/ in the user's cache folder, made open
// to the user alone, and a second start there finds the first.
TEST_F(SingleInstance, WithoutARuntimeFolderTheCacheFolderHoldsTheLock)
{
    fs::create_directories(Folder());
    const std::string file = Folder() + "/file";
    std::ofstream(file) << "not a folder";
    const std::string cache = Folder() + "/cache";
    const std::string home = Folder() + "/home";
    const std::string gone = Folder() + "/gone";
    const struct {
        const char* why;
        const char* runtime;
        const char* cacheHome;
        std::string folder;
    } cases[] = {
        {"unset, XDG_CACHE_HOME", nullptr, cache.c_str(), cache + "/velmora"},
        {"empty, ~/.cache", "", nullptr, home + "/.cache/velmora"},
        {"a file, XDG_CACHE_HOME", file.c_str(), cache.c_str(), cache + "/velmora"},
        {"missing, relative XDG_CACHE_HOME", gone.c_str(), "relative", home + "/.cache/velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Environment_t environment{{"XDG_RUNTIME_DIR", c.runtime}, {"XDG_CACHE_HOME", c.cacheHome},
                                        {"HOME", home.c_str()}};
        // The default constructor chooses the folder from the environment set just above.
        SingleInstance_t first;
        EXPECT_EQ(first.Folder(), c.folder);
        ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First) << first.Error();
        EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
        std::atomic<int> requests{0};
        ASSERT_TRUE(first.Listen([&] { ++requests; })) << first.Error();

        SingleInstance_t second;
        EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
        EXPECT_EQ(second.OwnerPid(), ::getpid());
        EXPECT_TRUE(WaitFor(requests, 1));
        // The cache and home paths are reused by every case, so each case's folder is removed
        // before the next.
        fs::remove_all(c.folder);
    }
}

// A lock folder that is not the user's alone is refused with the reason; so is a cache folder that cannot
// be made. The program then runs without the check.
TEST_F(SingleInstance, AFolderThatIsNotTheUsersAloneIsRefused)
{
    fs::create_directories(Folder());
    const std::string cache = Folder() + "/cache";
    // With XDG_RUNTIME_DIR unset, every case expects the cache folder and an error prefixed with
    // the runtime-folder reason.
    const Environment_t environment{{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", cache.c_str()}};
    const std::string folder = cache + "/velmora";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* why;
        std::function<void()> prepare;
        std::string said;
    } cases[] = {
        {"open to the group", [&] { fs::create_directories(folder); ::chmod(folder.c_str(), 0770); },
         folder + " is open to other users (mode 0770, 0700 wanted)"},
        {"open to others", [&] { fs::create_directories(folder); ::chmod(folder.c_str(), 0701); },
         folder + " is open to other users (mode 0701, 0700 wanted)"},
        {"a link to the user's own folder", [&] { fs::create_directories(Folder() + "/mine");
                                                  ::chmod((Folder() + "/mine").c_str(), 0700);
                                                  fs::create_directory_symlink(Folder() + "/mine", folder); },
         folder + " is not a folder"},
        {"the cache folder cannot be made", [&] { std::ofstream(cache) << "x"; },
         "cannot make " + folder + ": Not a directory"},
        {"another user's (only root can make one)", [&] { fs::create_directories(folder); ::chmod(folder.c_str(), 0700);
                                                          // Only root can chown; `(void)!` discards the
                                                          // result.
                                                          if (root) (void)!::chown(folder.c_str(), 65534, 65534); },
         folder + " belongs to another user (uid 65534)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(cache);
        // GTEST_SKIP returns from the whole test, so it is harmless only because this case comes
        // last in the list.
        if (c.said.find("another user") != std::string::npos && !root)
            GTEST_SKIP() << "a folder of another user can only be made by root";
        // For the "cannot make" case the cache folder is left unmade, and prepare writes a file at
        // its path, so making cache/velmora fails with ENOTDIR.
        if (c.said.find("cannot make") == std::string::npos)
            fs::create_directories(cache);
        c.prepare();
        SingleInstance_t instance;
        EXPECT_EQ(instance.Acquire(), SingleInstance_t::Result_e::Unavailable);
        EXPECT_EQ(instance.Error(), "XDG_RUNTIME_DIR is not set; " + c.said);
        // An instance that is Unavailable must also refuse to listen.
        EXPECT_FALSE(instance.Listen([] {}));
    }
    fs::remove_all(cache);
}

TEST_F(SingleInstance, UnusableFolderMeansRunningAsTheFirstWithAReason)
{
    // Folder() itself becomes a regular file, so Folder()/velmora cannot be made.
    std::ofstream(Folder()) << "a file where the folder should be";
    SingleInstance_t instance(Folder() + "/velmora");
    EXPECT_EQ(instance.Acquire(), SingleInstance_t::Result_e::Unavailable);
    EXPECT_FALSE(instance.Error().empty());
    fs::remove(Folder());
}

TEST_F(SingleInstance, TooLongSocketPathKeepsTheLockButCannotListen)
{
    // "/instance.sock" adds 14 bytes. With Folder() at, say, /tmp/si9 (8 bytes), deep is 8 + 1 +
    // 120 = 129 bytes and the socket path is 143, well over 107.
    const std::string deep = Folder() + "/" + std::string(120, 'x');
    fs::create_directories(Folder());
    SingleInstance_t first(deep);
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    EXPECT_FALSE(first.Listen([] {}));
    const std::string said = "the socket path is too long (" + std::to_string(deep.size() + 14) +
                             " bytes, at most 107): " + deep + "/instance.sock";
    EXPECT_EQ(first.Error(), said);
    // The second still ends, and says why the first cannot be reached.
    SingleInstance_t second(deep);
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
    // The second still gets Second, and it reports the same error the first gave.
    EXPECT_EQ(second.Error(), said);
}

} // namespace
