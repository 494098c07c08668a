// Copying files and trees between storages.
#include "StorageTestSupport.h"

#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

#include <algorithm>

using namespace stgtest;

namespace {

// Builds Src with Keep/Skip and SKIP/inner, so one skip name appears at two depths and in two
// cases. It adds an empty file and a .cdf file of zlib-packed text, then opens Src and Dst as
// separate storages, released in TearDown.
class StorageCopy : public StorageFixture
{
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        fs::create_directories(m_Root / "Src" / "Keep" / "Skip");
        fs::create_directories(m_Root / "Src" / "SKIP" / "inner");
        fs::create_directories(m_Root / "Dst");
        WriteAll(m_Root / "Src" / "One.txt", "one");
        WriteAll(m_Root / "Src" / "two.txt", "two");
        WriteAll(m_Root / "Src" / "Empty.bin", "");
        WriteAll(m_Root / "Src" / "Keep" / "k.txt", "k");
        WriteAll(m_Root / "Src" / "Keep" / "Skip" / "s.txt", "s");
        WriteAll(m_Root / "Src" / "SKIP" / "inner" / "i.txt", "i");
        std::string packed = ZlibPack("unpacked");
        WriteAll(m_Root / "Src" / "data.cdf", CdfFile(8, static_cast<uint32_t>(packed.size()), packed));
        m_Src = OpenStorage((m_Root / "Src").c_str(), false);
        m_Dst = OpenStorage((m_Root / "Dst").c_str(), false);
        ASSERT_TRUE(m_Src && m_Dst);
    }
    void TearDown() override
    {
        for (Storage_t* s : {m_Src, m_Dst})
            if (s)
                s->Release();
        StorageFixture::TearDown();
    }

    Storage_t* m_Src = nullptr;
    Storage_t* m_Dst = nullptr;
};

} // namespace

// Copying from .cdf to a plain name writes the unpacked text. Copying a plain file to a .cdf name
// gives a kind 1 file reporting size 3, the length of "one". An empty file copies as an empty
// file, and source names match ignoring case.
TEST_F(StorageCopy, CopyFileCopiesContentAndRecompressesOnlyByName)
{
    m_Src->CopyFile(m_Dst, "plain.txt", "DATA.cdf");
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "plain.txt"), "unpacked");
    m_Src->CopyFile(m_Dst, "again.cdf", "one.TXT");
    StorageFile_t* f = m_Dst->OpenFile("again.cdf", 0);
    EXPECT_EQ(f->GetKind(), 1);
    EXPECT_EQ(f->GetSize(), 3u);
    f->Close();
    m_Src->CopyFile(m_Dst, "empty.bin", "empty.bin");
    EXPECT_TRUE(fs::exists(m_Root / "Dst" / "empty.bin"));
    EXPECT_EQ(fs::file_size(m_Root / "Dst" / "empty.bin"), 0u);
}

// With a skip name, every directory of that name is left out ignoring case, both SKIP at the top
// and Skip under keep. Destination names are lower case, and data.cdf is copied as stored, its
// first byte unchanged.
TEST_F(StorageCopy, CopyTreeSkipsANameAtEveryDepth)
{
    m_Src->CopyTree(m_Dst, "skip");
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "one.txt"), "one");
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "data.cdf").substr(0, 1), "\x08");
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "keep" / "k.txt"), "k");
    EXPECT_FALSE(fs::exists(m_Root / "Dst" / "skip"));
    EXPECT_FALSE(fs::exists(m_Root / "Dst" / "keep" / "skip"));

    // An empty or null skip name copies everything; DeleteTree empties Dst between the two rounds.
    for (const char* none : {"", static_cast<const char*>(nullptr)}) {
        m_Dst->DeleteTree();
        m_Src->CopyTree(m_Dst, none);
        EXPECT_EQ(ReadAll(m_Root / "Dst" / "keep" / "skip" / "s.txt"), "s");
        EXPECT_EQ(ReadAll(m_Root / "Dst" / "skip" / "inner" / "i.txt"), "i");
    }
}

// Copying a storage onto itself, or onto another object for the same directory, leaves the tree as
// it was. IsSameStorage compares directories rather than pointers and is false when either side is
// null.
TEST_F(StorageCopy, CopyingOntoItselfDoesNothing)
{
    auto tree = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(m_Root / "Src"))
            names.push_back(e.path().lexically_relative(m_Root).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = tree();
    m_Src->CopyTree(m_Src, nullptr);
    m_Src->CopyTreeNoOverwrite(m_Src);
    // Another object for the same directory, its path spelled in another case.
    Storage_t* keep = m_Src->OpenSubStorage("keep", false);
    Storage_t* same = OpenStorage((m_Root / "Src" / "KEEP").c_str(), false);
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, keep);
    EXPECT_TRUE(IsSameStorage(same, keep));
    same->CopyTree(keep, nullptr);
    keep->CopyTreeNoOverwrite(same);
    EXPECT_EQ(tree(), before);
    same->Release();
    EXPECT_FALSE(IsSameStorage(nullptr, keep));
    EXPECT_FALSE(IsSameStorage(keep, nullptr));
    EXPECT_FALSE(IsSameStorage(m_Src, m_Dst));
}

TEST_F(StorageCopy, NoOverwriteStopsAtTheFirstClash)
{
    WriteAll(m_Root / "Dst" / "One.txt", "mine");
    // Listing order: data.cdf, empty.bin, one.txt, two.txt — the third clashes.
    std::optional<errStg_e> e = ErrorOf([&] { m_Src->CopyTreeNoOverwrite(m_Dst); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 20);
    EXPECT_EQ(e->GetFileName(), "one.txt");
    EXPECT_EQ(e->GetStorageName(), "one.txt");
    EXPECT_TRUE(fs::exists(m_Root / "Dst" / "empty.bin")) << "what came before is copied";
    EXPECT_FALSE(fs::exists(m_Root / "Dst" / "two.txt"));
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "One.txt"), "mine");

    m_Dst->DeleteTree();
    // All files are copied before keep is reached, so two.txt exists; keep then clashes with KEEP
    // ignoring case and throws 21 ("Storage is already exist").
    fs::create_directories(m_Root / "Dst" / "KEEP");
    e = ErrorOf([&] { m_Src->CopyTreeNoOverwrite(m_Dst); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 21);
    EXPECT_EQ(e->GetFileName(), "keep");
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "two.txt"), "two");

    m_Dst->DeleteTree();
    // With Dst empty there is no clash, and the whole tree, skip directories included, is copied.
    m_Src->CopyTreeNoOverwrite(m_Dst);
    EXPECT_EQ(ReadAll(m_Root / "Dst" / "skip" / "inner" / "i.txt"), "i");
}
