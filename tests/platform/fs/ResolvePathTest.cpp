#include "platform/fs/AppFolder.h"
#include "platform/fs/ResolvePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

// A scratch folder with a few names in mixed case, removed after each test.
class ResolvePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = stdfs::current_path() / "resolve_fixture";
        stdfs::remove_all(root);
        stdfs::create_directories(root / "Sound");
        stdfs::create_directories(root / "SoundDescr");
        Touch(root / "Sound" / "START.avi");
        Touch(root / "Strings.ini");
        // Two entries that equal "readme.txt" without regard to case: the byte-order first one wins.
        Touch(root / "ReadMe.txt");
        Touch(root / "README.TXT");
        base = root.string() + "/";
    }
    void TearDown() override { stdfs::remove_all(root); }

    static void Touch(const stdfs::path& p) { std::ofstream(p) << "x"; }

    stdfs::path root;
    std::string base;
};

TEST_F(ResolvePathTest, ResolvesWindowsNamesComponentByComponent)
{
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Strings.ini", "Strings.ini"},           // exact
        {"strings.INI", "Strings.ini"},           // other case
        {"Sound\\START.avi", "Sound/START.avi"},  // backslash
        {"sound\\start.AVI", "Sound/START.avi"},  // both
        {"SOUNDDESCR", "SoundDescr"},             // a folder, not confused with its prefix "Sound"
        {"readme.txt", "README.TXT"},             // several matches: first in byte order
        {"ReadMe.txt", "ReadMe.txt"},             // an exact match wins over the byte order
        {"sound\\Missing.wav", "Sound/Missing.wav"},      // the found folder, the new name as written
        {"Nowhere\\sound\\x", "Nowhere/sound/x"},         // nothing found: kept as written
        {"Sound\\\\START.avi", "Sound/START.avi"},        // an empty component is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsResolvePath(base + c.name), base + c.expected) << c.name;
}

TEST_F(ResolvePathTest, RelativeNamesResolveAgainstTheWorkingDirectory)
{
    EXPECT_EQ(FsResolvePath("RESOLVE_FIXTURE\\sound\\start.avi"), "resolve_fixture/Sound/START.avi");
    EXPECT_EQ(FsResolvePath("./resolve_fixture/../resolve_fixture/STRINGS.ini"),
              "./resolve_fixture/../resolve_fixture/Strings.ini");
    EXPECT_EQ(FsResolvePath(""), "");
}

TEST_F(ResolvePathTest, OpenAndExistsUseTheResolvedName)
{
    FILE* f = FsOpenFile(base + "SOUND\\start.avi", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    EXPECT_TRUE(FsExists(base + "strings.ini"));
    EXPECT_FALSE(FsExists(base + "strings.txt"));
}

TEST(AppFolderTest, FolderOfAPathKeepsTheTrailingSlash)
{
    EXPECT_EQ(FsFolderOf("/opt/velmora/velmora"), "/opt/velmora/");
    EXPECT_EQ(FsFolderOf("/velmora"), "/");
    EXPECT_EQ(FsFolderOf("velmora"), "");
    EXPECT_EQ(FsFolderOf("/opt/velmora/"), "/opt/velmora/");
}

TEST(AppFolderTest, ExecutableFolderAndOverride)
{
    std::string exe = FsExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(stdfs::equivalent(exe, "/proc/self/exe"));
    std::string folder = FsAppFolder();
    EXPECT_EQ(folder, exe.substr(0, exe.rfind('/') + 1));

    FsSetAppFolder("/tmp/fixture");
    EXPECT_EQ(FsAppFolder(), "/tmp/fixture/");
    FsSetAppFolder("/tmp/other/");
    EXPECT_EQ(FsAppFolder(), "/tmp/other/");
    FsSetAppFolder("");
    EXPECT_EQ(FsAppFolder(), folder);
}

TEST(AppFolderTest, LongLinkTargetsAreReadWhole)
{
    std::string target = "/";
    while (target.size() < 4000)
        target += "abcdefghijklmnopqrstuvwxyz0123456789/";
    target += "velmora";
    stdfs::path link = stdfs::current_path() / "long_link";
    stdfs::remove(link);
    stdfs::create_symlink(target, link);
    EXPECT_EQ(FsReadLink(link.string()), target);
    stdfs::remove(link);
    EXPECT_EQ(FsReadLink(link.string()), "");
}

} // namespace
