/*
 * Tests the C-string helpers. TrimBlanks cuts spaces in place and returns a pointer into the same
 * buffer, DupString makes an owned copy, and CompareNoCase and EqualNoCase compare with ASCII case
 * folding. The table cases copy each text into a writable buffer, because trimming writes zero
 * bytes into it. EqualNoCase is checked against CompareNoCase over every pair from a set of texts,
 * so the two must agree on which texts are equal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/StringUtil.h"

TEST(TrimBlanks, CutsBlanksAtBothEndsInPlace)
{
    struct Case
    {
        const char* text;
        const char* result;
        std::size_t offset; // of the result in the buffer
    };
    const Case cases[] = {
        {"  ab c  ", "ab c", 2},
        {"abc", "abc", 0},
        {"   ", "", 3},
        {"", "", 0},
        {" x", "x", 1},
        {"x ", "x", 0},
        {"\tx\t ", "\tx\t", 0}, // tabs are not blanks
    };
    for (const Case& c : cases)
    {
        char buffer[32];
        // TrimBlanks writes into its argument, so each literal is copied first; every text fits in
        // 32 bytes.
        std::strcpy(buffer, c.text);
        char* result = TrimBlanks(buffer);
        EXPECT_STREQ(result, c.result) << '"' << c.text << '"';
        // The result points past the leading blanks in the same buffer; no characters are moved.
        EXPECT_EQ(result, buffer + c.offset) << '"' << c.text << '"';
    }
}

TEST(TrimBlanks, WritesZeroAfterLastNonBlankAndNothingBeforeText)
{
    char buffer[] = {'#', ' ', 'a', ' ', ' ', '\0', '#'};
    char* result = TrimBlanks(buffer + 1);
    EXPECT_EQ(result, buffer + 2);
    // Every trailing blank becomes zero, not only the first one.
    EXPECT_EQ(buffer[3], '\0');
    EXPECT_EQ(buffer[4], '\0');
    // The '#' guards on both sides show that nothing outside the text was written.
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(buffer[6], '#');
}

TEST(TrimBlanks, NullGivesNull)
{
    EXPECT_EQ(TrimBlanks(nullptr), nullptr);
}

TEST(DupString, CopiesWithTerminatingZero)
{
    const char* texts[] = {"hello", "", "a b\tc"};
    for (const char* text : texts)
    {
        // OwnedText_t holds the copy, so each copy is released at the end of its iteration.
        OwnedText_t copy(DupString(text));
        ASSERT_NE(copy.get(), nullptr);
        EXPECT_NE(copy.get(), text);
        EXPECT_STREQ(copy.get(), text);
    }
    EXPECT_EQ(DupString(nullptr), nullptr);
}

TEST(CompareNoCase, FoldsAsciiLettersOnly)
{
    EXPECT_EQ(CompareNoCase("LogLevel", "loglevel"), 0);
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
    // '_' (0x5F) lies between the upper and lower case letters: letters fold to lower case.
    EXPECT_LT(CompareNoCase("_", "A"), 0);
    // Bytes above 127 compare unsigned and are not folded.
    EXPECT_GT(CompareNoCase("\xC0", "a"), 0);
    // 0xC0 and 0xE0 differ only in bit 0x20, and they still compare unequal because bytes above
    // 127 are not folded.
    EXPECT_NE(CompareNoCase("\xC0", "\xE0"), 0);
    // Null sorts before every string, even the empty one, and two nulls compare equal.
    EXPECT_EQ(CompareNoCase(nullptr, nullptr), 0);
    EXPECT_LT(CompareNoCase(nullptr, ""), 0);
    EXPECT_GT(CompareNoCase("", nullptr), 0);
}

TEST(EqualNoCase, AgreesWithTheComparison)
{
    const char* const texts[] = {"",       "a",          "A",           "ab",        "aB",          "b",
                                 "_",      "\xC0",       "\xE0",        "/opt/x.tga", "/OPT/X.TGA", "/opt/y.tga",
                                 "/opt/X", "/opt/x.tgaa", "/opu/x.tga"};
    for (const char* a : texts)
        for (const char* b : texts)
            EXPECT_EQ(EqualNoCase(a, b), CompareNoCase(a, b) == 0) << '"' << a << "\" \"" << b << '"';
}
