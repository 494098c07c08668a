#include "platform/window/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Short names: a socket path has room for about a hundred characters.
        static int s_Count = 0;
        m_Folder = fs::current_path() / ("si" + std::to_string(++s_Count));
        fs::remove_all(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Folder() const { return m_Folder.string(); }

    // Writes bytes to the instance socket the way a foreign program might.
    static bool SendRaw(const std::string& path, const std::string& bytes)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path)) {
            ::close(fd);
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        return ok;
    }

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
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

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
    if (dead == 0) {
        SingleInstance_t first(Folder());
        ::_exit(first.Acquire() == SingleInstance_t::Result_e::First ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(fs::path(Folder()) / "instance.lock"));

    SingleInstance_t next(Folder());
    ASSERT_EQ(next.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(next.Listen([&] { ++requests; })) << next.Error();
    // A later start finds this live instance, names it and reaches it.
    SingleInstance_t later(Folder());
    EXPECT_EQ(later.Acquire(), SingleInstance_t::Result_e::Second);
    EXPECT_EQ(later.OwnerPid(), ::getpid());
    EXPECT_TRUE(WaitFor(requests, 1));
}

TEST_F(SingleInstance, LeftOverSocketFileIsReplaced)
{
    fs::create_directories(Folder());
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
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
}

TEST_F(SingleInstance, GarbageOnTheSocketIsNoRequest)
{
    SingleInstance_t first(Folder());
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    std::atomic<int> requests{0};
    ASSERT_TRUE(first.Listen([&] { ++requests; }));
    ASSERT_TRUE(SendRaw(Folder() + "/instance.sock", "hello\n"));
    SingleInstance_t second(Folder());
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
    EXPECT_TRUE(WaitFor(requests, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(SingleInstance, NoRuntimeFolderMeansRunningAsTheFirstWithAReason)
{
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    unsetenv("XDG_RUNTIME_DIR");
    SingleInstance_t instance;
    EXPECT_EQ(instance.Acquire(), SingleInstance_t::Result_e::Unavailable);
    EXPECT_NE(instance.Error().find("XDG_RUNTIME_DIR"), std::string::npos);
    EXPECT_FALSE(instance.Listen([] {}));
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(SingleInstance, UnusableFolderMeansRunningAsTheFirstWithAReason)
{
    std::ofstream(Folder()) << "a file where the folder should be";
    SingleInstance_t instance(Folder() + "/velmora");
    EXPECT_EQ(instance.Acquire(), SingleInstance_t::Result_e::Unavailable);
    EXPECT_FALSE(instance.Error().empty());
    fs::remove(Folder());
}

TEST_F(SingleInstance, TooLongSocketPathKeepsTheLockButCannotListen)
{
    const std::string deep = Folder() + "/" + std::string(120, 'x');
    fs::create_directories(Folder());
    SingleInstance_t first(deep);
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    EXPECT_FALSE(first.Listen([] {}));
    EXPECT_NE(first.Error().find("too long"), std::string::npos);
    SingleInstance_t second(deep);
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
}

} // namespace
