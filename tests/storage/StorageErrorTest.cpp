/*
 * Tests the message that errStg_e builds. Text() starts with the code's line, "Unknown error"
 * outside 1 to 22, then adds "Storage name : " and "File name : " lines joined by CRLF. A "Mode="
 * line follows unless the mode is none. Further tests check the title, copies, catching through
 * err_e, rebuilding on each call, long names, and a separate text per thread.
 */
#include "storage/StorageError.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Builds an error with a default storage and file name and copies its text into a std::string.
std::string TextOf(int32_t code, StgMode_e mode, std::string storage = "\\s", std::string file = "f")
{
    return errStg_e(storage, file, code, mode).Text();
}

} // namespace

TEST(StorageError, CodeTextsAndUnknownCodes)
{
    EXPECT_EQ(TextOf(15, StgMode_e::none), "Read error\r\nStorage name : \\s\r\nFile name : f");
    EXPECT_EQ(TextOf(15, StgMode_e::ReadFile),
              "Read error\r\nStorage name : \\s\r\nFile name : f\r\nMode=ReadFile");
    // 0, 23, -1 and 1000 all lie outside 1 to 22.
    for (int32_t code : {0, 23, -1, 1000})
        EXPECT_EQ(TextOf(code, StgMode_e::none).substr(0, 15), "Unknown error\r\n") << code;
    // Indexed by code; slot 0 is unused because code 0 is covered above.
    const char* firstLines[] = {nullptr, "Generic errror", "Invalid argument", "Invalid directory",
        "Invalid file handle", "Invalid storage handle", "Invalid File Mode", "Open stream error",
        "Open storage error", "Create storage error", "Open file error", "File is already used",
        "Invalid storage mode", "File size error", "Seek error", "Read error", "Write error",
        "Stat error", "Deleting error", "Memory error", "File is already exist",
        "Storage is already exist", "Function is not realized"};
    for (int32_t code = 1; code <= 22; ++code) {
        std::string text = TextOf(code, StgMode_e::none);
        EXPECT_EQ(text.substr(0, text.find('\r')), firstLines[code]) << code;
    }
}

TEST(StorageError, ModeLines)
{
    const char* modes[] = {"TestFilePresent", "TestDirPresent", "seek", "size", "openStg",
        "openFileRead", "openFileWrite", "CloseFile", "ReadFile", "WriteFile", "CreateDir",
        "DeleteDir", "DeleteFile"};
    const std::string base = "Invalid argument\r\nStorage name : \\s\r\nFile name : f";
    // Modes 0 to 12 map in order onto the names in modes; none adds no line at all.
    for (int m = 0; m <= 12; ++m)
        EXPECT_EQ(TextOf(2, StgMode_e(m)), base + "\r\nMode=" + modes[m]) << m;
    EXPECT_EQ(TextOf(2, StgMode_e::none), base);
    // A mode the storage never uses still gets its line break, and nothing after it.
    EXPECT_EQ(TextOf(2, StgMode_e(14)), base + "\r\n");
    EXPECT_EQ(TextOf(2, StgMode_e(-1)), base + "\r\n");
}

TEST(StorageError, EmptyNamesLeaveTheLabelsAlone)
{
    EXPECT_EQ(TextOf(2, StgMode_e::ReadFile, "", ""),
              "Invalid argument\r\nStorage name : \r\nFile name : \r\nMode=ReadFile");
}

TEST(StorageError, TitleFieldsCopiesAndBaseAccess)
{
    errStg_e e("\\tmp\\x", "voice.wav", 16, StgMode_e::WriteFile);
    EXPECT_STREQ(e.Title(), "Storage errror");
    errStg_e copy = e;
    EXPECT_EQ(copy.GetStorageName(), "\\tmp\\x");
    EXPECT_EQ(copy.GetFileName(), "voice.wav");
    EXPECT_EQ(copy.GetCode(), 16);
    EXPECT_EQ(copy.GetMode(), StgMode_e::WriteFile);
    try {
        throw copy;
    } catch (const err_e& base) {
        EXPECT_STREQ(base.Title(), "Storage errror");
        EXPECT_EQ(std::string(base.Text()).substr(0, 11), "Write error");
    }
}

// Text from a, then b, then a again still starts with a's line, because each call rebuilds the
// text. Names of 5000 characters appear in full.
TEST(StorageError, NextCallReplacesTheTextAndLongNamesFit)
{
    errStg_e a("a", "1", 15, StgMode_e::none);
    errStg_e b("b", "2", 16, StgMode_e::none);
    EXPECT_EQ(std::string(a.Text()).substr(0, 10), "Read error");
    EXPECT_EQ(std::string(b.Text()).substr(0, 11), "Write error");
    EXPECT_EQ(std::string(a.Text()).substr(0, 10), "Read error") << "each call builds the text anew";

    std::string longName(5000, 'n');
    std::string text = errStg_e(longName, longName, 3, StgMode_e::none).Text();
    EXPECT_EQ(text, "Invalid directory\r\nStorage name : " + longName + "\r\nFile name : " + longName);
}

// The pointer from a.Text() still reads "Read error" after another thread builds its own text.
TEST(StorageError, EachThreadBuildsItsOwnText)
{
    errStg_e a("a", "1", 15, StgMode_e::none);
    const char* mine = a.Text();
    std::thread([] { errStg_e("b", "2", 16, StgMode_e::none).Text(); }).join();
    EXPECT_EQ(std::string(mine).substr(0, 10), "Read error");
}
