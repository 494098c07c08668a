/*
 * Tests in-memory file handles made by StorageFile_t::CreateInMemory over a ten-byte block. A
 * handle either copies the bytes into a MemBuffer_t whose capacity is rounded up to a power of
 * two, or uses them without a copy (capacity 0). The tests cover reading in pieces, Seek and Tell
 * clamping, Close releasing the block, and the checked helpers that throw errStg_e for a null
 * handle. An allocation that cannot be met must surface as code 19, checked in a forked child.
 */
#include "storage/MemBuffer.h"
#include "storage/StorageError.h"
#include "storage/StorageFile.h"
#include "tests/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kTen[] = "0123456789";

// Owns one handle over the ten digits in kTen; copy chooses whether the handle keeps its own copy,
// and unique_ptr deletes the handle at scope end.
struct MemoryHandle
{
    explicit MemoryHandle(bool copy) : file(StorageFile_t::CreateInMemory(kTen, 10, copy)) {}
    std::unique_ptr<StorageFile_t> file;
};

} // namespace

TEST(MemoryFile, ReadsInPiecesUntilTheEnd)
{
    for (bool copy : {false, true}) {
        MemoryHandle h(copy);
        EXPECT_EQ(h.file->GetStorage(), nullptr);
        EXPECT_STREQ(h.file->GetName(), "");
        EXPECT_EQ(h.file->GetKind(), 0);
        EXPECT_EQ(h.file->GetSize(), 10u);
        char buf[4];
        std::string got;
        // Reads of 4 from 10 bytes deliver 4, 4, 2, then 0 at the end; joining them gives back the
        // ten digits.
        for (uint32_t expected : {4u, 4u, 2u, 0u}) {
            uint32_t n = 99;
            h.file->Read(buf, 4, &n);
            EXPECT_EQ(n, expected);
            got.append(buf, n);
        }
        EXPECT_EQ(got, kTen);
        // At the end of the data a null count pointer is accepted.
        h.file->Read(buf, 4, nullptr);
    }
}

TEST(MemoryFile, SeeksAndTells)
{
    // Each case first seeks to start from the beginning, then applies origin and offset. Origin 0
    // counts from the start, 1 from the current position and 2 from the end (10). A target below 0
    // or past 10 lands at 0, and an unknown origin such as 7 leaves the position alone. So {5,1,2}
    // gives 7, {5,1,-11} would be -6 and gives 0, and {3,2,1} would be 11 and gives 0.
    struct Case
    {
        uint32_t start;
        int32_t origin, offset;
        uint32_t expected;
    } cases[] = {
        {0, 0, 10, 10}, {0, 0, 11, 0}, {0, 2, -1, 9}, {5, 1, -11, 0}, {5, 1, 2, 7},
        {5, 7, 3, 5},   {5, 0, -1, 0}, {3, 2, 0, 10}, {3, 2, 1, 0},
    };
    for (const Case& c : cases) {
        MemoryHandle h(false);
        h.file->Seek(0, static_cast<int32_t>(c.start), nullptr);
        uint32_t at = 99;
        h.file->Seek(c.origin, c.offset, &at);
        EXPECT_EQ(at, c.expected) << c.start << " " << c.origin << " " << c.offset;
        EXPECT_EQ(h.file->Tell(), c.expected);
    }
    MemoryHandle h(true);
    char buf[6];
    // Reading 6 bytes from position 0 leaves Tell at 6.
    h.file->Read(buf, 6, nullptr);
    EXPECT_EQ(h.file->Tell(), 6u);
}

TEST(MemoryFile, OwnCopyIsAPowerOfTwoAndIndependentOfTheCaller)
{
    // NextPowerOfTwo returns the smallest power of two not below its argument, 0 giving 1. Its
    // result is wider than 32 bits: both 0x80000001 and 0xFFFFFFFF give 2^32.
    EXPECT_EQ(NextPowerOfTwo(0), 1u);
    EXPECT_EQ(NextPowerOfTwo(1), 1u);
    EXPECT_EQ(NextPowerOfTwo(5), 8u);
    EXPECT_EQ(NextPowerOfTwo(4096), 4096u);
    EXPECT_EQ(NextPowerOfTwo(0x80000001u), 0x100000000u) << "sizes above 2^31 have an answer";
    EXPECT_EQ(NextPowerOfTwo(0xFFFFFFFFu), 0x100000000u);

    // A copying buffer rounds its capacity up (5 to 8, 0 to 1); a non-copying buffer reports 0.
    EXPECT_EQ(MemBuffer_t("abcde", 5, true).GetCapacity(), 8u);
    EXPECT_EQ(MemBuffer_t(nullptr, 0, true).GetCapacity(), 1u);
    EXPECT_EQ(MemBuffer_t("abcde", 5, false).GetCapacity(), 0u);

    std::string block = "hello";
    std::unique_ptr<StorageFile_t> f(StorageFile_t::CreateInMemory(block.data(), 5, true));
    // Overwriting the caller's string after creation does not change what the copying handle
    // reads.
    block = "xxxxx";
    char buf[5];
    uint32_t n = 0;
    f->Read(buf, 5, &n);
    EXPECT_EQ(std::string(buf, n), "hello");
}

TEST(MemoryFile, CloseFreesTheBlockAndASecondCloseDoesNothing)
{
    // After Close a second Close does nothing, and the handle reads 0 bytes and reports size 0.
    MemoryHandle h(true);
    h.file->Close();
    h.file->Close();
    char c;
    uint32_t n = 99;
    h.file->Read(&c, 1, &n);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(h.file->GetSize(), 0u);
}

// ReadChecked and SizeChecked take the handle's address and throw code 2 with the call's mode and
// empty names when the handle is null. A live handle passes through to the read and the size.
TEST(MemoryFile, CheckedCallsRefuseANullHandle)
{
    StorageFile_t* none = nullptr;
    char buf[4];
    try {
        ReadChecked(&none, buf, 4, nullptr);
        FAIL() << "no exception";
    } catch (const errStg_e& e) {
        EXPECT_EQ(e.GetCode(), 2);
        EXPECT_EQ(e.GetMode(), StgMode_e::ReadFile);
        EXPECT_EQ(e.GetStorageName(), "");
        EXPECT_EQ(e.GetFileName(), "");
    }
    try {
        SizeChecked(&none);
        FAIL() << "no exception";
    } catch (const errStg_e& e) {
        EXPECT_EQ(e.GetCode(), 2);
        EXPECT_EQ(e.GetMode(), StgMode_e::size);
    }
    MemoryHandle h(false);
    StorageFile_t* live = h.file.get();
    uint32_t n = 0;
    ReadChecked(&live, buf, 4, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(SizeChecked(&live), 10u);
}

#if !defined(VELMORA_ADDRESS_SANITIZER)
// Run in a child process whose address space is too small for a 4 GiB copy.
TEST(MemoryFile, ACopyThatCannotBeAllocatedIsAMemoryError)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child caps its address space at 1 GiB, so a copy of 0xFFFFFFFF bytes cannot be
    // allocated. Its exit status is 0 only for an errStg_e with code 19: 1 means nothing was
    // thrown, 2 another code, 3 another exception. _exit skips the destructors of the copied test
    // process.
    if (pid == 0) {
        rlimit limit{1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &limit);
        try {
            std::unique_ptr<StorageFile_t> f(StorageFile_t::CreateInMemory(nullptr, 0xFFFFFFFFu, true));
            _exit(1);
        } catch (const errStg_e& e) {
            _exit(e.GetCode() == 19 ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    // The parent requires a normal exit with status 0.
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif
