// Directories and sub-storages of a directory storage.
#include "StorageTestSupport.h"

#include "storage/DirStorage.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

#include <sys/stat.h>

using namespace stgtest;

namespace {

using Answers = std::deque<StgPromptAnswer_e>;
constexpr StgPromptAnswer_e kRetry = StgPromptAnswer_e::Retry;

// Builds a small tree under the root whose names mix upper and lower case, so the tests below can
// check that lookups ignore case while the names the storage creates, reports and lists come out
// in lower case.
class DirStorage : public RootStorageFixture
{
protected:
    void SetUp() override
    {
        RootStorageFixture::SetUp();
        // Music holds a file and the Intro subdirectory, giving two levels for sub-storage and
        // listing tests; B.txt, a.TXT and c.wav at the root differ in case so that sorting on
        // lower-cased names can be seen.
        fs::create_directories(m_Root / "Music" / "Intro");
        WriteAll(m_Root / "Music" / "Theme.OGG", "theme");
        WriteAll(m_Root / "Music" / "Intro" / "Start.wav", "start");
        WriteAll(m_Root / "B.txt", "b");
        WriteAll(m_Root / "a.TXT", "a");
        WriteAll(m_Root / "c.wav", "c");
    }

    // List appends to the vector it is given, so this helper passes a fresh one and each call sees
    // only its own results.
    std::vector<std::string> Listed(Storage_t* s, const std::string& pattern, bool files, bool dirs)
    {
        std::vector<std::string> out;
        s->List(pattern, files, dirs, out);
        return out;
    }
};

} // namespace

// Opening a nested path makes a storage for each directory on the way. Each storage reports its
// path as the root's full path plus lower-cased components joined by backslashes, and its name as
// the last component only. Any spelling of that path, with either separator, returns the same
// object.
TEST_F(DirStorage, SubStoragesAreOpenedOncePerDirectory)
{
    Storage_t* intro = m_Stg->OpenSubStorage("Music/Intro", false);
    EXPECT_EQ(std::string(intro->GetPath()), RootFull() + "\\music\\intro");
    EXPECT_STREQ(static_cast<DirStorage_t*>(intro)->GetName(), "intro");
    Storage_t* music = intro->GetParent();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(std::string(music->GetPath()), RootFull() + "\\music");
    EXPECT_EQ(music->GetParent(), m_Stg);
    EXPECT_EQ(m_Stg->OpenSubStorage("music\\intro", false), intro);
    EXPECT_EQ(m_Stg->OpenSubStorage("MUSIC", false), music);
    EXPECT_EQ(music->GetKind(), 0);

    // The file name is matched ignoring case, and the handle points back to the storage it was
    // opened from.
    StorageFile_t* f = intro->OpenFile("start.WAV", 0);
    EXPECT_EQ(f->GetStorage(), intro);
    f->Close();

    // Releasing a sub-storage changes nothing; it lives as long as its parent.
    intro->Release();
    EXPECT_EQ(m_Stg->OpenSubStorage("music/intro", false), intro);
}

// A missing component is reported as code 3 ("Invalid directory"), naming the first missing name
// in lower case and the storage it was looked for in.
TEST_F(DirStorage, MissingEmptyAndRootPaths)
{
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->OpenSubStorage("Music/Outro", false); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetFileName(), "outro");
    EXPECT_EQ(e->GetStorageName(), RootFull() + "\\music");

    // Both Outro and Late are missing, so both are created in lower case, but only the returned
    // storage, Late, gets the compressed flag.
    Storage_t* outro = m_Stg->CreateSubStorage("Music/Outro/Late", true);
    EXPECT_TRUE(fs::is_directory(m_Root / "Music" / "outro" / "late"));
    EXPECT_TRUE(outro->IsCompressed());
    EXPECT_FALSE(outro->GetParent()->IsCompressed()) << "storages on the way keep their flag";

    // The empty component between the two slashes refuses the walk with code 3 and an empty file
    // name, and x is not created.
    e = ErrorOf([&] { m_Stg->CreateSubStorage("x//y", false); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetFileName(), "");
    EXPECT_FALSE(fs::exists(m_Root / "x")) << "a refused walk makes nothing";

    // An empty string and a null pointer are both code 2 ("Invalid argument"), and the error's
    // mode records which call failed.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        e = ErrorOf([&] { m_Stg->OpenSubStorage(empty, false); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetCode(), 2);
        EXPECT_EQ(e->GetMode(), StgMode_e::openStg);
    }

    // "/" leaves no components, so the root storage itself comes back and takes the compressed
    // flag; the flag is set back to false so the root does not keep it.
    EXPECT_EQ(m_Stg->OpenSubStorage("/", true), m_Stg) << "a path that normalises to nothing";
    EXPECT_TRUE(m_Stg->IsCompressed());
    m_Stg->SetCompressed(false);
}

// TestFilePresent accepts only regular files and TestDirPresent only directories. Trailing or
// doubled separators and a bare "/" still find a directory, while an empty path throws code 2
// instead of returning false.
TEST_F(DirStorage, TestsForFilesAndDirectories)
{
    EXPECT_TRUE(m_Stg->TestFilePresent("music/THEME.ogg"));
    EXPECT_FALSE(m_Stg->TestFilePresent("music")) << "a directory is not a file";
    EXPECT_FALSE(m_Stg->TestFilePresent("music/none.ogg"));
    EXPECT_FALSE(m_Stg->TestFilePresent("none/theme.ogg"));
    EXPECT_TRUE(m_Stg->TestDirPresent("MUSIC\\intro\\"));
    EXPECT_TRUE(m_Stg->TestDirPresent("music/intro//"));
    EXPECT_TRUE(m_Stg->TestDirPresent("/"));
    EXPECT_FALSE(m_Stg->TestDirPresent("b.txt"));
    EXPECT_FALSE(m_Stg->TestDirPresent("none"));
    EXPECT_EQ(CodeOf([&] { m_Stg->TestFilePresent(""); }), 2);
    EXPECT_EQ(CodeOf([&] { m_Stg->TestDirPresent(""); }), 2);
}

// CreateDir reuses any existing directory found ignoring case and creates only the missing ones,
// in lower case; "music/Intro/Deep" walks Music and Intro as they are and adds "deep".
TEST_F(DirStorage, CreatesDirectories)
{
    m_Stg->CreateDir("Music");
    EXPECT_TRUE(fs::is_directory(m_Root / "Music"));
    EXPECT_FALSE(fs::exists(m_Root / "music")) << "an existing directory is found ignoring case";
    m_Stg->CreateDir("A/B");
    EXPECT_TRUE(fs::is_directory(m_Root / "a" / "b"));
    m_Stg->CreateDir("music/Intro/Deep");
    EXPECT_TRUE(fs::is_directory(m_Root / "Music" / "Intro" / "deep"));

    // A regular file in the middle of the path fails with code 3, and the error keeps the path
    // exactly as passed, not lower-cased.
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->CreateDir("b.txt/x"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetFileName(), "b.txt/x");
    e = ErrorOf([&] { m_Stg->CreateDir(""); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetMode(), StgMode_e::CreateDir);
}

// List matches its pattern ignoring case, accepts a directory prefix in the pattern, and returns
// lower-cased names sorted on those lower-cased forms.
TEST_F(DirStorage, ListsSortedLowerCaseNames)
{
    using V = std::vector<std::string>;
    // B.txt and a.TXT come out as a.txt then b.txt, although 'B' comes before 'a' in byte order.
    EXPECT_EQ(Listed(m_Stg, "*.*", true, false), (V{"a.txt", "b.txt", "c.wav"}));
    std::vector<std::string> twice;
    m_Stg->List("*.*", true, false, twice);
    m_Stg->List("*.*", true, false, twice);
    EXPECT_EQ(twice, (V{"a.txt", "b.txt", "c.wav", "a.txt", "b.txt", "c.wav"})) << "appends, never empties";
    EXPECT_EQ(Listed(m_Stg, "*", false, true), (V{"music"}));
    EXPECT_EQ(Listed(m_Stg, "*", true, true), (V{"a.txt", "b.txt", "c.wav", "music"}));
    EXPECT_EQ(Listed(m_Stg, "*.TXT", true, false), (V{"a.txt", "b.txt"}));
    EXPECT_EQ(Listed(m_Stg, "Music\\*.ogg", true, false), (V{"theme.ogg"}));
    // A pattern under a directory that does not exist gives an empty result, not an error.
    EXPECT_EQ(Listed(m_Stg, "none\\*", true, true), V{});
    EXPECT_EQ(Listed(m_Stg, "*.mp3", true, true), V{});

    // A link counts as what it points to.
    fs::create_directory_symlink(m_Root / "Music", m_Root / "LinkDir");
    fs::create_symlink(m_Root / "c.wav", m_Root / "LinkFile.wav");
    // The link is listed in lower case and sorted among real directories: "linkdir" before
    // "music".
    EXPECT_EQ(Listed(m_Stg, "*", false, true), (V{"linkdir", "music"}));
    EXPECT_EQ(Listed(m_Stg, "*.wav", true, false), (V{"c.wav", "linkfile.wav"}));
}

// DeleteFile removes a read-only file without asking, and throws code 18 ("Deleting error") for a
// missing file without asking. When removal fails it asks again for as long as the answer is
// Retry.
TEST_F(DirStorage, DeleteFileClearsNothingItNeedNotAndAsksWhenItFails)
{
    fs::path ro = m_Root / "ReadOnly.txt";
    WriteAll(ro, "x");
    // Mode 0444 removes write permission, yet the delete below must still succeed with no prompt.
    chmod(ro.c_str(), 0444);
    {
        // Every prompt shown is recorded in asked, so an empty asked shows that none was shown.
        ScriptedPrompt prompt({});
        m_Stg->DeleteFile("readonly.TXT");
        EXPECT_TRUE(prompt.asked.empty()) << "a read-only file goes without a box";
    }
    EXPECT_FALSE(fs::exists(ro));

    // Missing: nothing to ask about.
    EXPECT_EQ(CodeOf([&] { m_Stg->DeleteFile("none.txt"); }), 18);

    // A directory cannot be deleted as a file: Retry once, then Cancel.
    ScriptedPrompt prompt({kRetry});
    // The error keeps the name as passed ("Music"), while the prompt text shows the lower-cased
    // full path.
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->DeleteFile("Music"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 18);
    EXPECT_EQ(e->GetFileName(), "Music");
    // Two prompts: the first was answered Retry, and the second ended the loop.
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].caption, "Cannot delete file");
    EXPECT_EQ(prompt.asked[0].text, RootFull() + "\\music");
    EXPECT_TRUE(fs::is_directory(m_Root / "Music"));
    EXPECT_EQ(CodeOf([&] { m_Stg->DeleteFile(""); }), 2);
}

// DeleteDir on a directory that is not empty asks until the answer is not Retry, then throws code
// 3. Deleting a directory detaches an open child storage only when the child's stored name matches
// the name exactly, case included.
TEST_F(DirStorage, DeleteDirAsksUntilCancelAndDetachesByExactName)
{
    {
        ScriptedPrompt prompt({kRetry});
        std::optional<errStg_e> e = ErrorOf([&] { m_Stg->DeleteDir("Music"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetCode(), 3);
        EXPECT_EQ(e->GetFileName(), "Music");
        ASSERT_EQ(prompt.asked.size(), 2u);
        // The prompt shown after Retry has the same caption and the lower-cased full path.
        EXPECT_EQ(prompt.asked[1].caption, "Cannot delete Directory");
        EXPECT_EQ(prompt.asked[1].text, RootFull() + "\\music");
    }
    {
        // Without a hook the answer is Cancel: no loop, no block.
        EXPECT_EQ(CodeOf([&] { m_Stg->DeleteDir("Music"); }), 3);
    }
    fs::create_directories(m_Root / "sub");
    fs::create_directories(m_Root / "other");
    Storage_t* sub = m_Stg->OpenSubStorage("sub", false);
    Storage_t* other = m_Stg->OpenSubStorage("other", false);

    // On disk "Sub" matches sub ignoring case and is removed, but the child storage named "sub" is
    // kept, so the same stale object is still returned.
    m_Stg->DeleteDir("Sub");
    EXPECT_FALSE(fs::exists(m_Root / "sub"));
    EXPECT_EQ(m_Stg->OpenSubStorage("sub", false), sub) << "\"Sub\" does not detach the child \"sub\"";

    // Here the name matches exactly, so the child is detached: the next open looks on disk and
    // fails with code 3. The detached object keeps its path and parent.
    m_Stg->DeleteDir("other");
    EXPECT_FALSE(fs::exists(m_Root / "other"));
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenSubStorage("other", false); }), 3) << "detached: looked up anew";
    EXPECT_EQ(std::string(other->GetPath()), RootFull() + "\\other") << "and still alive";
    EXPECT_EQ(other->GetParent(), m_Stg);
    EXPECT_EQ(CodeOf([&] { m_Stg->DeleteDir(""); }), 2);
}

// A directory named .svn, and one whose name merely contains .svn, both survive DeleteDir,
// together with their contents.
TEST_F(DirStorage, SvnDirectoriesAreLeftAlone)
{
    fs::create_directories(m_Root / ".svn");
    WriteAll(m_Root / ".svn" / "entries", "e");
    fs::create_directories(m_Root / "Music" / "x.svn.d");
    m_Stg->DeleteDir(".svn");
    m_Stg->DeleteDir("music/x.svn.d");
    EXPECT_TRUE(fs::exists(m_Root / ".svn" / "entries"));
    EXPECT_TRUE(fs::exists(m_Root / "Music" / "x.svn.d"));

    // A storage whose own directory is .svn removes nothing from it with DeleteTree.
    Storage_t* svn = m_Stg->OpenSubStorage(".svn", false);
    svn->DeleteTree();
    EXPECT_TRUE(fs::exists(m_Root / ".svn" / "entries")) << "a storage inside .svn deletes nothing";

    // The tree keeps the .svn folder's files, so removing the folder fails into the box.
    ScriptedPrompt prompt({kRetry});
    // The .svn folder keeps its file, so removing it fails and the prompt names its path. After
    // Cancel the error is code 3 and names the root's full path.
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->DeleteTree(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetFileName(), RootFull());
    EXPECT_TRUE(fs::exists(m_Root / ".svn" / "entries"));
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].text, RootFull() + "\\.svn");
}

// DeleteTree removes everything below the storage, read-only files included, but keeps the
// storage's own directory. Open children are detached and stay alive.
TEST_F(DirStorage, DeleteTreeEmptiesTheStorageAndDetachesItsChildren)
{
    Storage_t* intro = m_Stg->OpenSubStorage("music/intro", false);
    chmod((m_Root / "B.txt").c_str(), 0444);
    m_Stg->DeleteTree();
    EXPECT_TRUE(fs::is_directory(m_Root));
    EXPECT_TRUE(fs::is_empty(m_Root));
    EXPECT_EQ(std::string(intro->GetPath()), RootFull() + "\\music\\intro") << "detached, still alive";

    fs::create_directories(m_Root / "music");
    // The recreated directory gets a new storage object, not the old parent that intro still
    // points to.
    Storage_t* music = m_Stg->OpenSubStorage("music", false);
    EXPECT_NE(music, intro->GetParent()) << "no child survives by name";
    m_Stg->DeleteTree();
    EXPECT_TRUE(fs::is_empty(m_Root));
}
