// Failures of the system under the storage, without mocks: the always-full device, files that
// are not there, and the descriptors every failing path gives back (the fixture counts them).
#include "StorageTestSupport.h"

#include "storage/StorageFile.h"

#include <sys/stat.h>

using namespace stgtest;

namespace {

// Links full.bin and full.cdf to /dev/full, where every write fails, and writes a source file for
// the copy tests. The whole fixture is skipped on systems without /dev/full.
class Failure : public RootStorageFixture
{
protected:
    void SetUp() override
    {
        RootStorageFixture::SetUp();
        if (!fs::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full here";
        fs::create_symlink("/dev/full", m_Root / "full.bin");
        fs::create_symlink("/dev/full", m_Root / "full.cdf");
        WriteAll(m_Root / "source.txt", Bytes(5000, 3));
    }
};

} // namespace

// A plain write to /dev/full throws code 16 ("Write error"), naming the file and the root's full
// path. It still stores 0 in written, replacing the 99 set before the call.
TEST_F(Failure, PlainWritesToAFullDeviceFail)
{
    StorageFile_t* f = m_Stg->OpenFile("full.bin", 1);
    uint32_t written = 99;
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->WriteFile(&f, "abc", 3, &written); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 16);
    EXPECT_EQ(e->GetFileName(), "full.bin");
    EXPECT_EQ(e->GetStorageName(), RootFull());
    EXPECT_EQ(written, 0u) << "the count is reported also when the write fails";
    m_Stg->CloseFile(&f);
}

// The .cdf name opens a kind 1 handle, whose WriteFile succeeds without touching the device; the
// failure only appears at CloseFile, which throws code 16.
TEST_F(Failure, ACompressedFileThatCannotBeWrittenFailsItsClose)
{
    StorageFile_t* f = m_Stg->OpenFile("FULL.cdf", 1);
    EXPECT_EQ(f->GetKind(), 1);
    m_Stg->WriteFile(&f, "kept in memory until the close", 30, nullptr);
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->CloseFile(&f); });
    ASSERT_TRUE(e) << "the data is lost: the close must say so";
    EXPECT_EQ(e->GetCode(), 16);
    EXPECT_EQ(e->GetFileName(), "full.cdf");
    // The handle is gone all the same; the fixture checks its descriptor was closed.
}

TEST_F(Failure, FailingOpensCopiesAndClosesGiveBackTheirDescriptors)
{
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("none.txt", 0); }), 2);
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("a.cda", 1); }), 22);
    WriteAll(m_Root / "there.cda", "x");
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("there.cda", 0); }), 22) << "opened, refused, closed";
    EXPECT_EQ(CodeOf([&] { m_Stg->CopyFile(m_Stg, "copy.txt", "none.txt"); }), 2);
    EXPECT_FALSE(fs::exists(m_Root / "copy.txt")) << "the source is opened first";
    EXPECT_EQ(CodeOf([&] { m_Stg->CopyFile(m_Stg, "full.bin", "source.txt"); }), 16);
    EXPECT_EQ(CodeOf([&] { m_Stg->CopyFile(m_Stg, "full.cdf", "source.txt"); }), 16);
    // A .cda destination is refused with 22 also when its path names a subdirectory.
    EXPECT_EQ(CodeOf([&] { m_Stg->CopyFile(m_Stg, "sub\\a.cda", "source.txt"); }), 22);
    // Source and destination differ only in case and are the same file, so the copy is refused
    // with code 2 and the source keeps its bytes.
    EXPECT_EQ(CodeOf([&] { m_Stg->CopyFile(m_Stg, "Source.TXT", "source.txt"); }), 2)
        << "a file is never copied onto itself";
    EXPECT_EQ(ReadAll(m_Root / "source.txt"), Bytes(5000, 3));
    m_Stg->CopyFile(m_Stg, "copy.txt", "source.txt");
    EXPECT_EQ(ReadAll(m_Root / "copy.txt"), Bytes(5000, 3));
}

TEST_F(Failure, ACopyWritesWhatTheReadDelivered)
{
    // sysfs reports a size of a page for a file that holds a few bytes.
    const char* shortFile = "/sys/devices/system/cpu/online";
    if (!fs::exists(shortFile))
        GTEST_SKIP() << "no " << shortFile;
    fs::create_symlink(shortFile, m_Root / "online");
    const std::string content = ReadAll(shortFile);
    StorageFile_t* f = m_Stg->OpenFile("online", 0);
    const uint32_t claimed = f->GetSize();
    f->Close();
    // When the reported size is not larger than the real content, the copy could not show the
    // difference, so the test is skipped.
    if (claimed <= content.size())
        GTEST_SKIP() << "the file's size is honest here";
    m_Stg->CopyFile(m_Stg, "online.copy", "online");
    EXPECT_EQ(ReadAll(m_Root / "online.copy"), content);
}

// A FIFO with a data-file name is not a file: TestFilePresent returns false. OpenFile fails with 2
// in both modes instead of blocking while the pipe has no peer.
TEST_F(Failure, APipeUnderADataNameIsNoFileAndNeverBlocks)
{
    ASSERT_EQ(mkfifo((m_Root / "Pipe.wav").c_str(), 0644), 0);
    EXPECT_FALSE(m_Stg->TestFilePresent("pipe.wav"));
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("pipe.wav", 0); }), 2);
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("pipe.wav", 1); }), 2) << "no reader: refused at once";
}
