/*
 * Tests the PrivateProfile readers and writers on files made by WriteFixture and checked with
 * ReadFixture. The areas covered are integers taken from leading digits with clamping, writes that
 * add sections and keys while other lines stay as they were, and line ends kept byte for byte
 * across rewrites. Also covered are floats in C-locale forms and binary blocks stored as hex with
 * a one-byte checksum.
 */
#include "platform/profile/PrivateProfile.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PrivateProfileTest, IntegersFromTheLeadingDigits)
{
    std::string path = WriteFixture("ints.ini", "[font]\na=22\nb=-3\nc=7px\nd=px\ne=\nf=99999999999\ng=-99999999999\n");
    // Values past the int range clamp: f gives INT_MAX, and g gives INT_MIN, written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"a", 22}, {"b", -3}, {"c", 7}, {"d", 0}, {"e", 0},
                 {"f", 2147483647}, {"g", -2147483647 - 1}, {"missing", 5}};
    // The section is asked for as "FONT" while the file says "[font]", so section names match
    // without regard to case.
    for (const Case& c : cases)
        EXPECT_EQ(PrivateProfileGetInt("FONT", c.name, 5, path), c.expected) << c.name;
}

TEST(PrivateProfileTest, WritesReadBackAndKeepOtherLines)
{
    std::string path = WriteFixture("metrics/Font22.ini", "; metrics\n");
    // The file holds only a comment line, so the first write appends a blank line and a new
    // section after it.
    ASSERT_TRUE(PrivateProfileWriteString("font", "Name", "Comic Sans MS", path));
    ASSERT_TRUE(PrivateProfileWriteInt("font", "Height", 22, path));
    ASSERT_TRUE(PrivateProfileWriteFloat("font", "TextScale", 1.0, path));
    // Floats are written with six decimals, so 12.3456789 is stored and read back as 12.345679.
    ASSERT_TRUE(PrivateProfileWriteFloat("font", "MaxW", 12.3456789, path));
    EXPECT_EQ(ReadFixture(path), "; metrics\n\n[font]\nName=Comic Sans MS\nHeight=22\nTextScale=1.000000\nMaxW=12.345679\n");

    double value = -1;
    EXPECT_TRUE(PrivateProfileGetFloat("font", "MaxW", value, path));
    EXPECT_DOUBLE_EQ(value, 12.345679);
    // A value that is not a number, or a missing key, returns false, and the next checks show the
    // out value left unchanged.
    EXPECT_FALSE(PrivateProfileGetFloat("font", "Name", value, path));
    EXPECT_FALSE(PrivateProfileGetFloat("font", "Missing", value, path));
    EXPECT_DOUBLE_EQ(value, 12.345679);

    // The name asked for in another letter case, through a Windows-style path.
    std::string windowsName = std::filesystem::current_path().string() + "\\METRICS\\font22.INI";
    EXPECT_EQ(PrivateProfileGetInt("font", "height", 0, windowsName), 22);
    // A null value removes the key, which the read through path then reports as missing.
    ASSERT_TRUE(PrivateProfileWriteString("font", "Height", nullptr, windowsName));
    EXPECT_EQ(PrivateProfileGetInt("font", "Height", -1, path), -1);
    // A null key removes the whole section including its header, leaving the comment and the blank
    // line.
    ASSERT_TRUE(PrivateProfileWriteString("font", nullptr, nullptr, path));
    EXPECT_EQ(ReadFixture(path), "; metrics\n\n");
    // A name holding a line break is refused.
    EXPECT_FALSE(PrivateProfileWriteString("font", "a\nb", "v", path));
}

// A rewrite keeps every line it does not change byte for byte, its own line end included, and reads
// trailing CRs the same way before and after.
TEST(PrivateProfileTest, RewritesKeepOtherLinesByteForByte)
{
    // Section header with an extra CR: the write must land in that section, not in a new one.
    std::string path = WriteFixture("cr-section.ini", "a=1\n[S\r\r\nk=old\n");
    // The header's extra CRs are dropped when it is read, so the write matches section S.
    ASSERT_TRUE(PrivateProfileWriteString("S", "k", "new", path));
    char buffer[32] = {};
    PrivateProfileGetString("S", "k", "", buffer, sizeof buffer, path);
    EXPECT_STREQ(buffer, "new");
    EXPECT_EQ(ReadFixture(path), "a=1\n[S\r\r\nk=new\n");

    struct Case {
        const char* name;
        const char* before;
        const char* after; // once "other=x" is written to section S
        const char* key;
        const char* value; // the key's value, before and after
    } cases[] = {
        {"value with two CRs", "[S]\nkey=v\r\r\n", "[S]\nkey=v\r\r\nother=x\n", "key", "v"},
        {"mixed line ends", "[S]\r\nkey=v\n; note\r\n", "[S]\r\nkey=v\nother=x\r\n; note\r\n", "key", "v"},
        {"no final line end", "[S]\nkey=v", "[S]\nkey=v\nother=x\n", "key", "v"},
        {"CR at the very end", "[S]\nkey=v\r", "[S]\nkey=v\nother=x\n", "key", "v"},
        {"quoted CR", "[S]\nkey=\"v\r\"\n", "[S]\nkey=\"v\r\"\nother=x\n", "key", "v\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = WriteFixture("cr-values.ini", c.before);
        char value[32] = {};
        // The value is read before and after the rewrite to show that writing another key leaves
        // it as it was.
        PrivateProfileGetString("S", c.key, "", value, sizeof value, file);
        EXPECT_STREQ(value, c.value);
        ASSERT_TRUE(PrivateProfileWriteString("S", "other", "x", file));
        EXPECT_EQ(ReadFixture(file), c.after);
        PrivateProfileGetString("S", c.key, "", value, sizeof value, file);
        EXPECT_STREQ(value, c.value);
    }
}

TEST(PrivateProfileTest, FloatsReadInTheCLocaleForms)
{
    // e reads as 0.5 from its leading part. f fails because a comma is not the C-locale decimal
    // point.
    std::string path = WriteFixture("floats.ini", "[f]\na=0.500000\nb=-2.25\nc=+3\nd=1e2\ne=.5x\nf=,5\n");
    struct Case {
        const char* name;
        bool ok;
        double expected;
    } cases[] = {{"a", true, 0.5}, {"b", true, -2.25}, {"c", true, 3}, {"d", true, 100},
                 {"e", true, 0.5}, {"f", false, 0}};
    for (const Case& c : cases) {
        // 77 is a sentinel that a failed read must leave in place.
        double value = 77;
        EXPECT_EQ(PrivateProfileGetFloat("f", c.name, value, path), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.expected : 77) << c.name;
    }
}

TEST(PrivateProfileTest, StructsAsHexWithChecksum)
{
    std::string path = WriteFixture("struct.ini", "");
    const unsigned char block[] = {0x00, 0x01, 0xAB, 0xFF, 0x7F};
    // Each byte becomes two upper-case hex digits, followed by one byte holding the low 8 bits of
    // the byte sum.
    ASSERT_TRUE(PrivateProfileWriteStruct("font", "TexCoord", block, sizeof block, path));
    // 0 + 1 + 0xAB + 0xFF + 0x7F = 0x22A: checksum 0x2A.
    EXPECT_EQ(ReadFixture(path), "[font]\nTexCoord=0001ABFF7F2A\n");

    unsigned char out[5] = {};
    EXPECT_TRUE(PrivateProfileGetStruct("font", "texcoord", out, sizeof out, path));
    EXPECT_EQ(std::memcmp(out, block, sizeof block), 0);

    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"0001abff7f2a", true},   // lower-case digits read too
        {"0001ABFF7F2B", false},  // wrong checksum
        {"0001ABFF7F", false},    // too short
        {"0001ABFF7F2A00", false},// too long
        {"0001ABFG7F2A", false},  // not a digit
        {"", false},
    };
    for (const Case& c : cases) {
        // Plain strings are written to plant malformed encodings that the struct reader must
        // refuse.
        ASSERT_TRUE(PrivateProfileWriteString("font", "TexCoord", c.text, path));
        unsigned char probe[5] = {9, 9, 9, 9, 9};
        EXPECT_EQ(PrivateProfileGetStruct("font", "TexCoord", probe, sizeof probe, path), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(probe[0], 9) << "refused data must stay untouched";
        }
    }
    unsigned char none[1];
    EXPECT_FALSE(PrivateProfileGetStruct("font", "Missing", none, 1, path));

    // A block of the metrics file's size survives unchanged.
    std::string big(3584, '\0');
    // Since 37 is odd, i * 37 + 11 takes every byte value once in each run of 256, so all 256
    // values appear in the 3584-byte block.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 37 + 11);
    ASSERT_TRUE(PrivateProfileWriteStruct("font", "TexCoord", big.data(), big.size(), path));
    std::string back(3584, '\0');
    EXPECT_TRUE(PrivateProfileGetStruct("font", "TexCoord", back.data(), back.size(), path));
    EXPECT_EQ(back, big);
}

} // namespace
