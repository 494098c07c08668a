// The list of root storages.
#include "StorageTestSupport.h"

#include "storage/StorageManager.h"
#include "storage/StoragePath.h"

#include <algorithm>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using namespace stgtest;

namespace {

// "\tmp\...\Root" spelled with backslashes, in upper case where the disk has lower case.
std::string WindowsSpelling(std::string path)
{
    // Every forward slash becomes a backslash before the letters are raised, so
    // "/tmp/VelStg-ab12/Root" ends as "\TMP\VELSTG-AB12\ROOT\".
    std::replace(path.begin(), path.end(), '/', '\\');
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The appended backslash makes this spelling one character longer than RootPath(), which the
    // FindStorage check below cuts off again with substr.
    return path + "\\";
}

} // namespace

using StorageManager = StorageFixture;

TEST_F(StorageManager, TwoSpellingsShareOneRoot)
{
    // The first opening uses the foreign spelling and compression false; that flag is the one the
    // shared root keeps.
    Storage_t* a = OpenStorage(WindowsSpelling(RootPath()).c_str(), false);
    ASSERT_NE(a, nullptr) << "a path in another case finds the directory";
    Storage_t* b = OpenStorage(RootPath().c_str(), true);
    // The second opening, in the disk's own spelling, must hand back the same object and raise its
    // count to 2 rather than make a second root.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(b->IsCompressed()) << "the flag of the first opening stays";
    std::string full = RootPath();
    NormalizePath(full);
    EXPECT_EQ(std::string(a->GetPath()), full);
    // Cutting to full.size() drops the trailing backslash, leaving an upper-case, backslashed name
    // that FindStorage must still resolve to the same root.
    EXPECT_EQ(FindStorage(WindowsSpelling(RootPath()).substr(0, full.size()).c_str()), a);
    EXPECT_EQ(GetStorageList().size(), 1u);

    // Count 2: the first release leaves it open.
    a->Release();
    EXPECT_EQ(FindStorage(full.c_str()), a);
    a->Release();
    // The second release brings the count to 0, which removes the root from the list.
    EXPECT_EQ(FindStorage(full.c_str()), nullptr);
    EXPECT_TRUE(GetStorageList().empty());

    // Opened after the root is gone, this creates a fresh root, so this time the compressed flag
    // takes effect.
    Storage_t* again = OpenStorage(RootPath().c_str(), true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsCompressed()) << "a new root with the new flag";
    again->Release();
}

TEST_F(StorageManager, NoneForPathsThatAreNoDirectories)
{
    WriteAll(m_Root / "file.txt", "x");
    // A null pointer, an empty string, a relative path, a drive-letter path and a missing absolute
    // path must each give null without registering anything.
    for (const char* path : {static_cast<const char*>(nullptr), "", "relative/path", "c:\\windows",
                             "/no/such/directory"}) {
        EXPECT_EQ(OpenStorage(path, false), nullptr) << (path ? path : "null");
    }
    // A regular file is no directory, so it is refused like a missing path.
    EXPECT_EQ(OpenStorage((m_Root / "file.txt").c_str(), false), nullptr);
    EXPECT_EQ(OpenStorage((m_Root / "missing").c_str(), false), nullptr);
    EXPECT_TRUE(GetStorageList().empty());
}

TEST_F(StorageManager, ReleasingARootDestroysItsSubStorages)
{
    fs::create_directories(m_Root / "a" / "b");
    Storage_t* root = OpenStorage(RootPath().c_str(), false);
    root->OpenSubStorage("a/b", false);
    fs::create_directories(m_Root / "c");
    root->OpenSubStorage("c", false);
    root->DeleteDir("c");  // detached, still owned
    root->Release();      // the sanitizer build checks that everything was freed
    EXPECT_TRUE(GetStorageList().empty());
}

TEST_F(StorageManager, ExitCleanUpReleasesEveryRoot)
{
    fs::create_directories(m_Root / "two");
    Storage_t* one = OpenStorage(RootPath().c_str(), false);
    // The second opening of the same root raises its count to 2, so the single release below
    // leaves it open for CloseAllStorages to close regardless of count.
    OpenStorage(RootPath().c_str(), false);
    Storage_t* two = OpenStorage((m_Root / "two").c_str(), false);
    ASSERT_TRUE(one && two);
    one->Release();
    CloseAllStorages();
    EXPECT_TRUE(GetStorageList().empty());
    std::string full = RootPath();
    NormalizePath(full);
    EXPECT_EQ(FindStorage(full.c_str()), nullptr);

    // At program exit the clean-up runs by itself.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Storage_t* left = OpenStorage(RootPath().c_str(), false);
        OpenStorage(RootPath().c_str(), false);
        std::exit(left ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
