// A save of many values as one replacement of the profile file, and the removal of what killed saves left.
#include "platform/profile/ProfileBatch.h"
#include "platform/profile/ProfileFile.h"
#include "platform/profile/RegistryProfile.h"
#include "tests/platform/profile/ProfileFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::set<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ProfileBatch, WritesGatherUntilTheOutermostSaveEndsAndReadsSeeThem)
{
    const std::string path = WriteFixture("batch/Velmora.ini", "; kept\n[a]\nx=1\n");
    RegistryProfile_t profile(path);
    {
        ProfileBatch_t save(path);
        EXPECT_TRUE(profile.WriteString("a", "x", "2"));
        {
            // A save inside one joins it: its end writes nothing.
            ProfileBatch_t inner(path);
            EXPECT_TRUE(profile.WriteInt("b", "y", 3));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(ReadFixture(path), "; kept\n[a]\nx=1\n");
        EXPECT_EQ(profile.GetString("a", "x"), "2");
        EXPECT_EQ(profile.GetInt("b", "y", 0), 3);
        // A value that cannot be stored is refused alone.
        EXPECT_FALSE(profile.WriteString("a", "bad", "line\nbreak"));
    }
    EXPECT_EQ(ReadFixture(path), "; kept\n[a]\nx=2\n\n[b]\ny=3\n");
    EXPECT_EQ(FolderNames(std::filesystem::path(path).parent_path()), std::set<std::string>{"Velmora.ini"});
    // A save that wrote nothing does not touch the file (a replacement would give it a new inode).
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        ProfileBatch_t save(path);
        EXPECT_TRUE(save.Commit());
        EXPECT_TRUE(save.Commit());
    }
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(ProfileBatch, AnUnreadableProfileIsNeverOverwritten)
{
    const std::string path = (std::filesystem::current_path() / "batch-unreadable" / "Velmora.ini").string();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    // A folder where the file should be: it opens, but cannot be read.
    std::filesystem::create_directories(path);
    RegistryProfile_t profile(path);
    ProfileBatch_t save(path);
    EXPECT_FALSE(profile.WriteString("a", "x", "1"));
    EXPECT_FALSE(profile.GetLastError().empty());
    // The save as a whole failed, and says so.
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(save.GetLastError(), profile.GetLastError());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(ProfileFile, LeftoversOfKilledSavesGoButNothingElse)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "leftovers";
    std::filesystem::remove_all(folder);
    const std::string path = WriteFixture("leftovers/Velmora.ini", "[a]\nx=1\n");
    for (const char* name : {"Velmora.ini.Ab3xYz", "Velmora.ini.000000", "Velmora.ini.bak", "Velmora.ini.Ab3xYz7",
                             "Other.ini.Ab3xYz", "Velmora.ini.Ab-xYz"})
        WriteFixture(std::string("leftovers/") + name, "x");
    // One that a live save holds locked stays.
    const std::string live = WriteFixture("leftovers/Velmora.ini.LiveOn", "x");
    const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ProfileRemoveLeftovers(path);
    const std::set<std::string> kept{"Velmora.ini", "Velmora.ini.bak", "Velmora.ini.Ab3xYz7", "Other.ini.Ab3xYz",
                                     "Velmora.ini.Ab-xYz", "Velmora.ini.LiveOn"};
    EXPECT_EQ(FolderNames(folder), kept);
    ::close(fd);

    // A replacement removes them too, and leaves no file of its own.
    EXPECT_TRUE(ProfileReplaceFile(path, "[a]\nx=2\n"));
    std::set<std::string> after = kept;
    after.erase("Velmora.ini.LiveOn");
    EXPECT_EQ(FolderNames(folder), after);
    EXPECT_EQ(ReadFixture(path), "[a]\nx=2\n");
}

} // namespace
