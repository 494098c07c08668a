// Names that would reach outside a storage's own tree count as missing inside it; links are
// followed for files but never descended by a deletion.
#include "StorageTestSupport.h"

#include "storage/StorageFile.h"

using namespace stgtest;

namespace {

class Traversal : public RootStorageFixture
{
protected:
    // Valid names are created inside Root next to the escaping ones, so the final checks can show
    // those still work and are unchanged.
    void SetUp() override
    {
        RootStorageFixture::SetUp();
        fs::create_directories(m_Root / "a" / "b");
        WriteAll(m_Root / "a" / "b" / "in.txt", "in");
        WriteAll(m_Root / "x", "root x");
    }
};

struct Name
{
    const char* name;
    int openCode; // 3 when a directory part is refused, 2 when the file part is
};

// "..\x" is refused at its ".." directory part, giving 3; "\x" splits into a single last part with
// a leading backslash, so the file part is refused, giving 2. "a\.\b\in.txt" gives 3 even though
// it would resolve inside the root.
const Name kNames[] = {
    {"..\\x", 3},
    {"a\\..\\..\\x", 3},
    {"\\x", 2},
    {"c:\\x", 3},
    {"..", 2},
    {".", 2},
    {"a\\..", 2},
    {"a\\.\\b\\in.txt", 3},
    {"../Outside/sentinel.txt", 3},
    {"a\\b\\..\\..\\..\\Outside\\sentinel.txt", 3},
    {"x:", 2},
    {"/..", 2},
};

} // namespace

TEST_F(Traversal, NamesLeavingTheTreeAreMissing)
{
    const std::string before = OutsideSnapshot();
    // For every name, both open modes give the table's code, the presence tests are false, the
    // directory and sub-storage calls give 3, DeleteFile gives 18 and List finds nothing.
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile(n.name, 0); }), n.openCode);
        EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile(n.name, 1); }), n.openCode);
        EXPECT_FALSE(m_Stg->TestFilePresent(n.name));
        EXPECT_FALSE(m_Stg->TestDirPresent(n.name));
        EXPECT_EQ(CodeOf([&] { m_Stg->CreateDir(n.name); }), 3);
        EXPECT_EQ(CodeOf([&] { m_Stg->DeleteFile(n.name); }), 18);
        EXPECT_EQ(CodeOf([&] { m_Stg->DeleteDir(n.name); }), 3);
        EXPECT_EQ(CodeOf([&] { m_Stg->OpenSubStorage(n.name, false); }), 3);
        EXPECT_EQ(CodeOf([&] { m_Stg->CreateSubStorage(n.name, false); }), 3);
        std::vector<std::string> listed;
        m_Stg->List(n.name, true, true, listed);
        EXPECT_TRUE(listed.empty());
        // The sub-storage is never released here; releasing the root in TearDown frees it along
        // with the root.
        Storage_t* a = m_Stg->OpenSubStorage("a", false);
        EXPECT_FALSE(a->TestFilePresent(n.name));
        EXPECT_EQ(CodeOf([&] { a->OpenFile(n.name, 1); }), n.openCode);
    }
    // Patterns with "..", a drive, a leading backslash or a lone "." list nothing, even "*\..\*",
    // whose leading wildcard could match "a".
    for (const char* pattern : {"..", "..\\*", "..\\outside\\*", "a\\..\\*", "*\\..\\*", ".", "c:\\*", "\\*"}) {
        std::vector<std::string> listed;
        m_Stg->List(pattern, true, true, listed);
        EXPECT_TRUE(listed.empty()) << pattern;
    }
    // The snapshot excludes Root, so it shows that nothing outside was created, written or
    // removed.
    EXPECT_EQ(OutsideSnapshot(), before) << "nothing outside the root was made or changed";
    EXPECT_EQ(ReadAll(m_Root / "x"), "root x");
    EXPECT_EQ(ReadAll(m_Root / "a" / "b" / "in.txt"), "in");
    // The storage's own names still work.
    EXPECT_TRUE(m_Stg->TestFilePresent("a\\b\\in.txt"));
}

TEST_F(Traversal, DeleteTreeRemovesLinksAndNeverFollowsThem)
{
    fs::create_directory_symlink(m_Outside / "x", m_Root / "a" / "LinkOut");
    fs::create_symlink(m_Outside / "sentinel.txt", m_Root / "FileLink.txt");
    fs::create_symlink(m_Base / "nowhere", m_Root / "Dangling");
    // The links lie under Root, so the snapshot taken here excludes them and lists only their
    // targets.
    const std::string before = OutsideSnapshot();

    // Links are followed for reading.
    StorageFile_t* f = m_Stg->OpenFile("a/linkout/SENTINEL.txt", 0);
    f->Close();

    // DeleteTree must remove the three links themselves; the snapshot and the two sentinel reads
    // show that their targets survive.
    m_Stg->DeleteTree();
    EXPECT_TRUE(fs::is_empty(m_Root));
    EXPECT_EQ(OutsideSnapshot(), before);
    EXPECT_EQ(ReadAll(m_Outside / "x" / "sentinel.txt"), "outside");
    EXPECT_EQ(ReadAll(m_Outside / "sentinel.txt"), "outside");
}

TEST_F(Traversal, CopyTreeIntoItsOwnSubDirectoryEnds)
{
    // The file checks below read "copy" in lower case, the form the storage gives the new
    // directory on disk.
    Storage_t* dest = m_Stg->CreateSubStorage("Copy", false);
    // Copying the root into one of its own subdirectories must not copy the destination into
    // itself, or the copy would never end.
    m_Stg->CopyTree(dest, nullptr);
    EXPECT_EQ(ReadAll(m_Root / "copy" / "x"), "root x");
    EXPECT_EQ(ReadAll(m_Root / "copy" / "a" / "b" / "in.txt"), "in");
    EXPECT_FALSE(fs::exists(m_Root / "copy" / "copy"));

    // Deeper: the destination lies two levels down.
    Storage_t* deep = m_Stg->CreateSubStorage("a/b/deep", false);
    // Here the destination lies inside a\b, the very branch being copied, and the copy of a\b must
    // stop short of it.
    m_Stg->CopyTree(deep, nullptr);
    EXPECT_EQ(ReadAll(m_Root / "a" / "b" / "deep" / "x"), "root x");
    EXPECT_EQ(ReadAll(m_Root / "a" / "b" / "deep" / "a" / "b" / "in.txt"), "in");
    EXPECT_FALSE(fs::exists(m_Root / "a" / "b" / "deep" / "a" / "b" / "deep"));

    Storage_t* fresh = m_Stg->CreateSubStorage("Fresh", false);
    // The no-overwrite copy must also leave out its own destination.
    m_Stg->CopyTreeNoOverwrite(fresh);
    EXPECT_EQ(ReadAll(m_Root / "fresh" / "x"), "root x");
    EXPECT_FALSE(fs::exists(m_Root / "fresh" / "fresh"));
}
