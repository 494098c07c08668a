// Files of a directory storage: opening by name and mode, reading, writing, seeking, measuring.
#include "StorageTestSupport.h"

#include "storage/StorageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace stgtest;

namespace {

// Puts a mixed-case file in a sub-directory, a ten-byte plain file and an existing .cda file in
// the root. It also stores one packed file under ".cdf" names in several places and inside a plain
// directory "Packed", so tests can open each by name.
class DirFile : public RootStorageFixture
{
protected:
    void SetUp() override
    {
        RootStorageFixture::SetUp();
        fs::create_directories(m_Root / "Sub");
        WriteAll(m_Root / "Sub" / "Voice.WAV", "voice data");
        WriteAll(m_Root / "Plain.txt", "0123456789");
        WriteAll(m_Root / "a.cda", "keep me");
        std::string packed = ZlibPack("packed content");
        std::string cdf = CdfFile(14, static_cast<uint32_t>(packed.size()), packed);
        WriteAll(m_Root / "music.cdf", cdf);
        WriteAll(m_Root / "old.cdf.bak", cdf);
        fs::create_directories(m_Root / "Packs.cdf");
        WriteAll(m_Root / "Packs.cdf" / "in.bin", cdf);
        fs::create_directories(m_Root / "Packed");
        WriteAll(m_Root / "Packed" / "any.bin", cdf);
    }

    // Asks for as many bytes as GetSize reports and trims the string to the count the read
    // returned.
    std::string Content(StorageFile_t* f)
    {
        std::string out(f->GetSize(), '\0');
        uint32_t n = 0;
        f->Read(out.data(), static_cast<uint32_t>(out.size()), &n);
        out.resize(n);
        return out;
    }
};

} // namespace

TEST_F(DirFile, OpensAMixedCaseFileBelowASubDirectory)
{
    StorageFile_t* f = m_Stg->OpenFile("Sub/Voice.WAV", 0);
    // The name comes back lowercased, though both the caller and the disk used mixed case.
    EXPECT_STREQ(f->GetName(), "voice.wav");
    EXPECT_EQ(f->GetStorage(), m_Stg) << "the storage that was called, not the sub-storage";
    EXPECT_EQ(f->GetMode(), 0);
    EXPECT_EQ(f->GetKind(), 0);
    EXPECT_EQ(Content(f), "voice data");
    f->Close();

    Storage_t* sub = m_Stg->OpenSubStorage("SUB", false);
    EXPECT_EQ(sub->GetParent(), m_Stg);
    // A sub-storage's path is its parent's path, a backslash and the lowercased name.
    EXPECT_EQ(std::string(sub->GetPath()), RootFull() + "\\sub");
    // A second open in other case returns the same pointer as the first.
    EXPECT_EQ(m_Stg->OpenSubStorage("sub", false), sub) << "the walk's sub-storage stays open";
}

TEST_F(DirFile, SeparatorsAndEmptyFileParts)
{
    // Both separators work, case is ignored at every level, and one trailing separator is dropped.
    for (const char* name : {"sub\\voice.wav", "SUB/VOICE.wav", "sub/voice.wav/", "Sub\\Voice.WAV\\"}) {
        StorageFile_t* f = m_Stg->OpenFile(name, 0);
        EXPECT_EQ(Content(f), "voice data") << name;
        f->Close();
    }
    // None of these names opens a file. Each gives code 2 in the mode of the open and carries the
    // name exactly as passed.
    for (const char* name : {"\\", "/", "sub\\\\"}) {
        std::optional<errStg_e> e = ErrorOf([&] { m_Stg->OpenFile(name, 0); });
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->GetCode(), 2) << name;
        EXPECT_EQ(e->GetMode(), StgMode_e::openFileRead);
        EXPECT_EQ(e->GetFileName(), name);
    }
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->OpenFile("", 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 2);
    EXPECT_EQ(e->GetMode(), StgMode_e::openFileWrite);
    EXPECT_EQ(e->GetFileName(), "");
}

TEST_F(DirFile, MissingFilesAndDirectories)
{
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->OpenFile("Missing.wav", 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 2);
    EXPECT_EQ(e->GetMode(), StgMode_e::openFileRead);
    EXPECT_EQ(e->GetFileName(), "Missing.wav");
    EXPECT_EQ(e->GetStorageName(), RootFull());

    // A missing directory gives code 3 with mode none. It names the first missing part in
    // lowercase, reports the storage where that part was looked for, and is never created by a
    // read.
    e = ErrorOf([&] { m_Stg->OpenFile("Gone/Deeper/x.txt", 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetMode(), StgMode_e::none);
    EXPECT_EQ(e->GetFileName(), "gone") << "the first missing directory";
    EXPECT_EQ(e->GetStorageName(), RootFull());
    EXPECT_FALSE(fs::exists(m_Root / "gone"));

    e = ErrorOf([&] { m_Stg->OpenFile("Sub/Gone/x.txt", 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetFileName(), "gone");
    EXPECT_EQ(e->GetStorageName(), RootFull() + "\\sub") << "where it was looked for";

    // A directory is never a file.
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("Sub", 0); }), 2);
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("Sub", 1); }), 2);
    EXPECT_TRUE(fs::is_directory(m_Root / "Sub"));
}

TEST_F(DirFile, CompressedKinds)
{
    // Each of these names, with ".cdf" in the file or in a directory name and in any case, opens
    // through the compressed stream and reports the unpacked size of 14.
    for (const char* name : {"music.cdf", "MUSIC.CDF", "old.cdf.bak", "packs.cdf/in.bin"}) {
        StorageFile_t* f = m_Stg->OpenFile(name, 0);
        EXPECT_EQ(f->GetKind(), 1) << name;
        EXPECT_EQ(f->GetSize(), 14u) << "the unpacked size: " << name;
        EXPECT_EQ(Content(f), "packed content") << name;
        f->Close();
    }
    Storage_t* packed = m_Stg->OpenSubStorage("Packed", true);
    StorageFile_t* f = packed->OpenFile("Any.bin", 0);
    EXPECT_EQ(f->GetKind(), 1) << "a compressed storage reads every file through the stream";
    EXPECT_EQ(Content(f), "packed content");
    f->Close();
    // Opened through the root storage, the same file is kind 0 and read as stored.
    f = m_Stg->OpenFile("Packed/any.bin", 0);
    EXPECT_EQ(f->GetKind(), 0) << "the flag of the storage called decides";
    f->Close();
}

TEST_F(DirFile, RefusedCdaNames)
{
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->OpenFile("A.cda", 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 22);
    EXPECT_EQ(e->GetMode(), StgMode_e::none);
    EXPECT_EQ(e->GetFileName(), "A.cda");
    // An existing .cda name gives 22 in both modes, with mode none and the name as passed. A
    // missing one gives 2 when read, and a new one gives 22 when written, without creating the
    // file.
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("missing.cda", 0); }), 2);
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("a.cda", 1); }), 22);
    EXPECT_EQ(ReadAll(m_Root / "a.cda"), "keep me") << "a refused name never empties a file";
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("new.cda", 1); }), 22);
    EXPECT_FALSE(fs::exists(m_Root / "new.cda"));
}

TEST_F(DirFile, WritingReplacesAReadOnlyFile)
{
    fs::path ro = m_Root / "ReadOnly.txt";
    WriteAll(ro, "old content");
    chmod(ro.c_str(), 0444);
    // Opening for writing finds ReadOnly.txt ignoring case and truncates it despite mode 0444,
    // since the size is already 0 before any write.
    StorageFile_t* f = m_Stg->OpenFile("readonly.txt", 1);
    EXPECT_EQ(f->GetSize(), 0u);
    m_Stg->WriteFile(&f, "new", 3, nullptr);
    f->Close();
    EXPECT_EQ(ReadAll(ro), "new") << "the file on disk, found ignoring case, is replaced";
    EXPECT_FALSE(fs::exists(m_Root / "readonly.txt"));
    struct stat st;
    ASSERT_EQ(stat(ro.c_str(), &st), 0);
    if (geteuid() != 0) {
        EXPECT_TRUE(st.st_mode & S_IWUSR) << "the read-only mark was cleared";
    }
}

TEST_F(DirFile, WritesTwoDirectoriesDeepAndReadsBack)
{
    // Both missing directories are created, and all three parts are stored in lowercase.
    StorageFile_t* f = m_Stg->OpenFile("New/Deeper/File.TXT", 1);
    EXPECT_STREQ(f->GetName(), "file.txt");
    uint32_t written = 0;
    m_Stg->WriteFile(&f, "hello", 5, &written);
    EXPECT_EQ(written, 5u);
    m_Stg->CloseFile(&f);
    EXPECT_EQ(ReadAll(m_Root / "new" / "deeper" / "file.txt"), "hello") << "new names are normalised";

    f = m_Stg->OpenFile("NEW\\DEEPER\\FILE.txt", 0);
    EXPECT_EQ(Content(f), "hello");
    f->Close();

    // An existing file is written under its own name.
    f = m_Stg->OpenFile("sub/VOICE.wav", 1);
    // Found ignoring case, Voice.WAV is rewritten under its own name and no lowercase twin
    // appears.
    m_Stg->WriteFile(&f, "replaced", 8, nullptr);
    f->Close();
    EXPECT_EQ(ReadAll(m_Root / "Sub" / "Voice.WAV"), "replaced");
    EXPECT_FALSE(fs::exists(m_Root / "Sub" / "voice.wav"));
}

TEST_F(DirFile, HandleErrors)
{
    StorageFile_t* f = m_Stg->OpenFile("plain.txt", 0);
    // Writing through a handle opened for reading gives code 6, with an empty file name and mode
    // none, and leaves the file unchanged.
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->WriteFile(&f, "x", 1, nullptr); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 6);
    EXPECT_EQ(e->GetFileName(), "");
    EXPECT_EQ(e->GetMode(), StgMode_e::none);
    EXPECT_EQ(ReadAll(m_Root / "Plain.txt"), "0123456789");

    // On the 10-byte file, origin 0 with offset 4 gives 4, and unknown origin 7 with offset 3
    // gives 3. Origin 2 (end) with −2 gives 8, origin 1 (current) with −3 gives 5, and −1 from the
    // start fails with 14.
    uint32_t at = 99;
    m_Stg->Seek(&f, 0, 4, nullptr);
    m_Stg->Seek(&f, 7, 3, &at);
    EXPECT_EQ(at, 3u) << "an unknown origin counts from the start";
    m_Stg->Seek(&f, 2, -2, &at);
    EXPECT_EQ(at, 8u);
    m_Stg->Seek(&f, 1, -3, &at);
    EXPECT_EQ(at, 5u);
    EXPECT_EQ(f->Tell(), 5u);
    std::optional<errStg_e> seek = ErrorOf([&] { m_Stg->Seek(&f, 0, -1, &at); });
    ASSERT_TRUE(seek);
    EXPECT_EQ(seek->GetCode(), 14);
    EXPECT_EQ(seek->GetFileName(), "plain.txt");
    EXPECT_EQ(f->Tell(), 5u) << "a refused seek leaves the position";
    char buf[8];
    uint32_t n = 0;
    // Reading from 5 gives the last five bytes, and a read at the end returns 0 without an error.
    m_Stg->ReadFile(&f, buf, 8, &n);
    EXPECT_EQ(std::string(buf, n), "56789");
    m_Stg->ReadFile(&f, buf, 8, &n);
    EXPECT_EQ(n, 0u);
    m_Stg->CloseFile(&f);

    StorageFile_t* none = nullptr;
    struct Case
    {
        std::function<void()> call;
        StgMode_e mode;
    } nulls[] = {
        {[&] { m_Stg->CloseFile(&none); }, StgMode_e::CloseFile},
        {[&] { m_Stg->ReadFile(&none, buf, 1, nullptr); }, StgMode_e::ReadFile},
        {[&] { m_Stg->WriteFile(&none, buf, 1, nullptr); }, StgMode_e::WriteFile},
        {[&] { m_Stg->Seek(&none, 0, 0, nullptr); }, StgMode_e::seek},
        {[&] { m_Stg->Size(&none); }, StgMode_e::size},
        {[&] { m_Stg->CloseFile(nullptr); }, StgMode_e::CloseFile},
    };
    // A null handle, or a null handle address given to CloseFile, gives code 2 with an empty name
    // and the mode of the call that was made.
    for (const Case& c : nulls) {
        std::optional<errStg_e> err = ErrorOf(c.call);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->GetCode(), 2);
        EXPECT_EQ(err->GetMode(), c.mode);
        EXPECT_EQ(err->GetFileName(), "");
    }
    EXPECT_EQ(CodeOf([&] { m_Stg->OpenFile("plain.txt", 2); }), 2) << "modes are 0 and 1";
}

TEST_F(DirFile, SizesAndPositionsBeyond32BitsAreRefused)
{
    fs::path big = m_Root / "big.bin";
    {
        int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // One byte past 4 GiB, so neither the size nor the end position fits in 32 bits.
        ASSERT_EQ(ftruncate(fd, (off_t(1) << 32) + 1), 0) << "a sparse file takes no room";
        close(fd);
    }
    StorageFile_t* f = m_Stg->OpenFile("big.bin", 0);
    // Size fails with code 13 and names the file.
    std::optional<errStg_e> e = ErrorOf([&] { m_Stg->Size(&f); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetCode(), 13);
    EXPECT_EQ(e->GetFileName(), "big.bin");

    uint32_t at = 0;
    // Two steps of 0x7FFFFFFF reach 0xFFFFFFFE. Two more from there would be 0x100000000, and the
    // end lies at 0x100000001, so both later seeks fail with 14 and leave the position.
    m_Stg->Seek(&f, 0, 0x7FFFFFFF, &at);
    m_Stg->Seek(&f, 1, 0x7FFFFFFF, &at);
    EXPECT_EQ(at, 0xFFFFFFFEu);
    EXPECT_EQ(CodeOf([&] { m_Stg->Seek(&f, 1, 2, &at); }), 14);
    EXPECT_EQ(CodeOf([&] { m_Stg->Seek(&f, 2, 0, &at); }), 14) << "the end lies past 32 bits";
    EXPECT_EQ(f->Tell(), 0xFFFFFFFEu);
    f->Close();

    ASSERT_EQ(truncate(big.c_str(), 0xFFFFFFFF), 0);
    f = m_Stg->OpenFile("big.bin", 0);
    EXPECT_EQ(m_Stg->Size(&f), 0xFFFFFFFFu) << "4 GiB - 1 still fits";
    f->Close();
}
