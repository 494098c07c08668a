/*
 * Exercises files that a root storage serves through the compressed stream, in the layout CdfFile
 * builds and the round trip confirms: a little-endian 32-bit unpacked size, a 32-bit packed size,
 * then one zlib block. The tests read and seek in small pieces and feed headers that disagree with
 * or overstate the block. They force an allocation to fail in a child process, open empty files,
 * and round-trip content whole and in megabyte pieces. Written content is pushed to the 32-bit
 * limit, and errors are compared by the codes CodeOf returns.
 */
#include "StorageTestSupport.h"
#include "tests/SanitizerBuild.h"

#include "storage/CompressedStream.h"
#include "storage/Storage.h"
#include "storage/StorageError.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace stgtest;

namespace {

class CompressedFile : public RootStorageFixture
{
protected:
    StorageFile_t* Open(const std::string& name, int mode) { return m_Stg->OpenFile(name, mode); }

    // Reads the whole content through the storage.
    std::string ReadBack(const std::string& name)
    {
        StorageFile_t* f = Open(name, 0);
        // Kind 1 marks a file served through the compressed stream, and GetSize gives the unpacked
        // size, so one read of that size must return everything.
        EXPECT_EQ(f->GetKind(), 1);
        std::string out(f->GetSize(), '\0');
        uint32_t n = 0;
        f->Read(out.data(), static_cast<uint32_t>(out.size()), &n);
        EXPECT_EQ(n, out.size());
        f->Close();
        return out;
    }

    void Write(const std::string& name, const std::string& content, uint32_t piece)
    {
        StorageFile_t* f = Open(name, 1);
        EXPECT_EQ(f->GetKind(), 1);
        for (size_t at = 0; at < content.size(); at += piece) {
            uint32_t n = static_cast<uint32_t>(std::min<size_t>(piece, content.size() - at));
            uint32_t written = 0;
            // The handle is passed by address and each piece must be taken whole. The packed file
            // is complete only after CloseFile.
            m_Stg->WriteFile(&f, content.data() + at, n, &written);
            EXPECT_EQ(written, n);
        }
        m_Stg->CloseFile(&f);
    }
};

} // namespace

TEST_F(CompressedFile, ReadsTenBytesInPieces)
{
    std::string packed = ZlibPack("0123456789");
    WriteAll(m_Root / "ten.cdf", CdfFile(10, static_cast<uint32_t>(packed.size()), packed));
    StorageFile_t* f = Open("ten.cdf", 0);
    EXPECT_EQ(f->GetKind(), 1);
    EXPECT_EQ(f->GetSize(), 10u);
    char buf[4];
    std::string got;
    for (uint32_t expected : {4u, 4u, 2u, 0u}) {
        uint32_t n = 99;
        f->Read(buf, 4, &n);
        EXPECT_EQ(n, expected);
        got.append(buf, n);
    }
    EXPECT_EQ(got, "0123456789");

    struct Case
    {
        int32_t start, origin, offset;
        uint32_t expected;
    } seeks[] = {{0, 2, -3, 7}, {0, 0, 20, 10}, {5, 1, -20, 0}, {5, 1, 2, 7}, {5, 9, 4, 4}, {0, 0, -1, 0}};
    for (const Case& c : seeks) {
        f->Seek(0, c.start, nullptr);
        uint32_t at = 99;
        f->Seek(c.origin, c.offset, &at);
        EXPECT_EQ(at, c.expected) << c.start << " " << c.origin << " " << c.offset;
        EXPECT_EQ(f->Tell(), c.expected);
    }
    f->Seek(0, 7, nullptr);
    uint32_t n = 0;
    f->Read(buf, 4, &n);
    EXPECT_EQ(std::string(buf, n), "789");
    f->Close();
}

TEST_F(CompressedFile, AHeaderThatDisagreesWithTheStreamFailsEveryRead)
{
    std::string packed = ZlibPack("0123456789");
    for (uint32_t raw : {11u, 9u}) {
        WriteAll(m_Root / "bad.cdf", CdfFile(raw, static_cast<uint32_t>(packed.size()), packed));
        StorageFile_t* f = Open("bad.cdf", 0);
        char buf[4];
        uint32_t n = 99;
        // The first read fails with 15 and still writes 0 to the count. After that a seek fails
        // with 14 and every later read fails again, so the file stays in its error state.
        EXPECT_EQ(CodeOf([&] { m_Stg->ReadFile(&f, buf, 4, &n); }), 15) << raw;
        EXPECT_EQ(n, 0u) << "a failing read still reports its count";
        EXPECT_EQ(CodeOf([&] { f->Seek(0, 0, nullptr); }), 14);
        EXPECT_EQ(CodeOf([&] { f->Read(buf, 4, nullptr); }), 15) << "the error state is final";
        f->Close();
    }
}

TEST_F(CompressedFile, HostileHeadersFailAtOnce)
{
    std::string packed = ZlibPack(std::string(1000, 'a'));
    // Each case below is accepted by Open. Each then fails its first read with 15 and reports size
    // 0, whether the packed size runs past the file, the raw size exceeds 1032 times the packed
    // size, the header is cut short, the block is truncated or the body is not zlib.
    const uint32_t p = static_cast<uint32_t>(packed.size());
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"packed size beyond the file", CdfFile(1000, 0xFFFFFFF0u, packed)},
        {"packed size one past the file", CdfFile(1000, p + 1, packed)},
        {"raw size beyond any expansion", CdfFile(0xFFFFFFFFu, p, packed)},
        {"raw size just beyond 1032:1", CdfFile(p * 1032 + 1, p, packed)},
        {"short header", std::string("\x0a\x00\x00", 3)},
        {"raw size only", CdfFile(10, 0, "").substr(0, 6)},
        {"truncated block", CdfFile(1000, p, packed.substr(0, p / 2))},
        {"not a zlib stream", CdfFile(4, 4, "abcd")},
    };
    for (const Case& c : cases) {
        WriteAll(m_Root / "hostile.cdf", c.bytes);
        StorageFile_t* f = Open("hostile.cdf", 0);
        char buf[8];
        EXPECT_EQ(CodeOf([&] { f->Read(buf, 8, nullptr); }), 15) << c.what;
        EXPECT_EQ(f->GetSize(), 0u) << c.what;
        f->Close();
    }
}

#if !defined(VELMORA_ADDRESS_SANITIZER)
// In a child process whose address space leaves no room for the content the header claims.
TEST_F(CompressedFile, ContentThatCannotBeAllocatedIsTheErrorState)
{
    const uint32_t packed = 1u << 20;
    // 1 GiB raw over 1 MiB packed is a ratio of 1024, under the 1032 bound, so only the allocation
    // itself can fail.
    WriteAll(m_Root / "huge.cdf", CdfFile(1u << 30, packed, Bytes(packed, 5)));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first field of statm is the process's total size in pages. The limit allows that
        // plus 256 MiB, far below the 1 GiB the header claims.
        rlim_t room = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (256u << 20);
        rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        try {
            StorageFile_t* f = Open("huge.cdf", 0);
            char c;
            int code = CodeOf([&] { f->Read(&c, 1, nullptr); });
            f->Close();
            // Exit status 0 means the read failed with 15, 1 another code, and 2 an exception.
            // _exit skips atexit handlers and stream flushes inherited from the parent.
            _exit(code == 15 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST_F(CompressedFile, AnEmptyFileReadsAsEmpty)
{
    WriteAll(m_Root / "empty.cdf", "");
    StorageFile_t* f = Open("empty.cdf", 0);
    EXPECT_EQ(f->GetSize(), 0u);
    char c;
    uint32_t n = 99;
    f->Read(&c, 1, &n);
    EXPECT_EQ(n, 0u);
    f->Close();

    // Closing a stream that was never written leaves exactly such a file.
    StorageFile_t* w = Open("unwritten.cdf", 1);
    m_Stg->CloseFile(&w);
    EXPECT_EQ(fs::file_size(m_Root / "unwritten.cdf"), 0u);
    EXPECT_EQ(ReadBack("unwritten.cdf"), "");
}

TEST_F(CompressedFile, ThousandBytesRoundTrip)
{
    std::string content = Bytes(1000, 7);
    Write("music.cdf", content, 1000);
    std::string disk = ReadAll(m_Root / "music.cdf");
    ASSERT_GE(disk.size(), 8u);
    // Reads a little-endian 32-bit field. Offset 0 holds the raw size and offset 4 the packed
    // size.
    auto field = [&](int at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(disk[at + i]);
        return v;
    };
    EXPECT_EQ(field(0), 1000u);
    EXPECT_EQ(field(4), disk.size() - 8) << "nothing follows the block";
    EXPECT_EQ(ReadBack("music.cdf"), content);
}

TEST_F(CompressedFile, OutputBeyondFiveMillionBytesGrowsAndLosesNothing)
{
    std::string content = Bytes(5200000, 11);
    Write("big.cdf", content, 1 << 20);
    EXPECT_GT(fs::file_size(m_Root / "big.cdf"), 5000000u + 8);
    EXPECT_EQ(ReadBack("big.cdf"), content);
}

TEST_F(CompressedFile, WriteModeSeekAndSize)
{
    StorageFile_t* f = Open("w.cdf", 1);
    m_Stg->WriteFile(&f, "abc", 3, nullptr);
    uint32_t at = 99;
    // In write mode a seek of 2 from the start reports 0 and Size counts the 3 bytes written so
    // far, while the content read back is still "abc".
    m_Stg->Seek(&f, 0, 2, &at);
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(m_Stg->Size(&f), 3u);
    m_Stg->CloseFile(&f);
    EXPECT_EQ(ReadBack("w.cdf"), "abc");
}

TEST(CompressedStream, ContentPastFourGibibytesIsRefused)
{
    // The header holds 32-bit sizes; the stream refuses the write that would pass them. Writes
    // of repeated bytes compress well, so this stays small in memory.
    std::string base = (fs::temp_directory_path() / "VelStgBig-XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    {
        CompressedStream_t s(NativeFile_t::OpenWrite(base + "/big.cdf"), true);
        std::vector<unsigned char> block(64u << 20, 'z');
        for (int i = 0; i < 63; ++i)
            ASSERT_EQ(s.Write(block.data(), static_cast<uint32_t>(block.size()), nullptr), 0);
        // 63 blocks of 64 MiB make 4,227,858,432 bytes, leaving 67,108,863 before UINT32_MAX, one
        // byte short of a block. One byte more than that room is refused with −1, exactly the room
        // is accepted, and after that any byte is refused.
        uint32_t room = UINT32_MAX - s.GetRawSize();
        ASSERT_LT(room, block.size());
        EXPECT_EQ(s.Write(block.data(), room + 1, nullptr), -1);
        EXPECT_EQ(s.Write(block.data(), room, nullptr), 0) << "the stream itself is still sound";
        EXPECT_EQ(s.GetRawSize(), UINT32_MAX);
        EXPECT_EQ(s.Write(block.data(), 1, nullptr), -1);
        EXPECT_EQ(s.Close(), 0);
    }
    {
        // The header records the full size; inflating 4 GiB is not worth a test's time.
        std::string head = ReadAll(base + "/big.cdf").substr(0, 4);
        EXPECT_EQ(head, std::string(4, '\xFF'));
    }
    std::filesystem::remove_all(base);
}
