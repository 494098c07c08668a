// Key names: the built-in table and its "Key Table" replacements from "Strings.ini".
#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"
#include "screens/KeyNames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class KeyNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-keys-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
        // The test runs with an empty g_KeyNames, and TearDown swaps the original back so no names
        // leak into other tests.
        saved.swap(g_KeyNames);
    }
    void TearDown() override
    {
        g_KeyNames.swap(saved);
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    void WriteStrings(const std::string& text)
    {
        std::ofstream(folder / "Strings.ini") << text;
        // Called after every write, so the FillKeyNames that follows reads the file just written.
        ForgetLocalizedStrings();
    }

    std::filesystem::path folder;
    std::vector<std::string> saved;
};

TEST_F(KeyNames, TheBuiltInTableNames163Keys)
{
    int named = 0;
    // A key without a name is an empty string, so only entries with a non-NUL first character are
    // counted.
    for (const auto& name : KeyNameTable)
        named += name[0] != '\0';
    EXPECT_EQ(named, 163);
    struct Case
    {
        int code;
        const char* name;
    } cases[] = {{0, "Off"},       {1, "On"},          {13, "Return"},   {27, ""},         {32, "Space"},
                 {48, "0"},        {65, "A"},          {80, ""},         {90, "Z"},        {105, "NumPad-9"},
                 {112, "F1"},      {135, "F24"},       {136, ""},        {181, "LAUNCH MEDIA SELECT"},
                 {220, "\\|"},     {222, "'\""},       {223, ""},        {255, ""}};
    // The table is indexed by key code: 65 is "A", and 112 to 135 run F1 to F24.
    for (const Case& c : cases)
        EXPECT_STREQ(KeyNameTable[c.code], c.name) << c.code;

    // Filled without a "Strings.ini": the table as it stands.
    FillKeyNames();
    // There is one entry for each code from 0 to 255.
    ASSERT_EQ(g_KeyNames.size(), 256u);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(KeyName(c), KeyNameTable[c]) << c;
}

TEST_F(KeyNames, KeyTableEntriesReplaceNamesOneByOne)
{
    // Each entry replaces only its own code; 66 keeps its built-in "B".
    WriteStrings("[Key Table]\n80=P\n65=65\n13=\n49=One\n32=Blank\n");
    FillKeyNames();
    EXPECT_EQ(KeyName(80), "P");   // now a key a column can take
    EXPECT_EQ(KeyName(65), "");    // its own number: no name any more
    EXPECT_EQ(KeyName(13), "");    // an empty value
    EXPECT_EQ(KeyName(49), "One");
    EXPECT_EQ(KeyName(32), "Blank");
    EXPECT_EQ(KeyName(66), "B");
}

TEST_F(KeyNames, CodesOutsideTheTableOrBeforeFillingHaveNoName)
{
    // g_KeyNames is still empty here after the swap in SetUp, so every code answers "".
    EXPECT_EQ(KeyName(65), "");
    FillKeyNames();
    // Negative codes and codes of 256 or more answer "" instead of reading past the 256 entries.
    EXPECT_EQ(KeyName(-1), "");
    EXPECT_EQ(KeyName(256), "");
    EXPECT_EQ(KeyName(1 << 20), "");
    // A second filling appends; only the first 256 entries are read.
    FillKeyNames();
    EXPECT_EQ(g_KeyNames.size(), 512u);
    EXPECT_EQ(KeyName(65), "A");
}

} // namespace
