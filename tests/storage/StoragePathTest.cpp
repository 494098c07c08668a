/*
 * Table-driven checks of the pure path helpers: normalising to lower-case backslash form,
 * splitting into parts, classifying names by their compression marks, screening single components
 * and matching wildcard patterns. Each table pairs an input with its expected result, and every
 * failure message names the input.
 */
#include "storage/NativeDir.h"
#include "storage/StoragePath.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(StoragePath, NormalizeTurnsSeparatorsAndCaseAndDropsOneTrailingBackslash)
{
    // "A/B\\\\" ends in two backslashes and loses only one; "x/" becomes "x" because its slash is
    // first turned into a backslash and then dropped.
    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"A/B\\\\", "a\\b\\"},
        {"", ""},
        {"\\", ""},
        {"Sub/Voice.WAV", "sub\\voice.wav"},
        {"x/", "x"},
        // Only A to Z change; other bytes stand as they are.
        {"\xC0\xE9-_Z", "\xC0\xE9-_z"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        NormalizePath(s);
        EXPECT_EQ(s, c.out) << "input " << c.in;
    }
}

TEST(StoragePath, NormalizeIgnoresTheProcessLocale)
{
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next call.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    // The check runs only if one of the two locales is installed; otherwise the test passes
    // without checking anything.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") || std::setlocale(LC_CTYPE, "en_US.ISO-8859-1")) {
        std::string s = "\xC0Z";
        NormalizePath(s);
        EXPECT_EQ(s, "\xC0z");
    }
    // Restores the saved locale so later tests run under the one that was in force before.
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(StoragePath, SplitKeepsOrderEmptyPartsAndALeadingBackslash)
{
    using List = std::deque<std::string>;
    // With wantLast the final part goes to *last and is left out of the list; without it every
    // part stays in the list. Doubled backslashes keep an empty part, and a leading backslash
    // stays attached to the first part.
    struct Case
    {
        std::string path;
        bool wantLast;
        List list;
        std::string last;
    } cases[] = {
        {"dir\\name", true, {"dir"}, "name"},
        {"name", true, {}, "name"},
        {"a\\\\b", false, {"a", "", "b"}, ""},
        {"a\\b\\c", true, {"a", "b"}, "c"},
        {"a\\b\\c", false, {"a", "b", "c"}, ""},
        {"a\\", true, {"a"}, ""},
        {"\\x", true, {}, "\\x"},
        {"\\a\\b", false, {"\\a", "b"}, ""},
        {"", true, {}, ""},
        {"", false, {}, ""},
    };
    for (const Case& c : cases) {
        // The sentinel shows that last is overwritten even for an empty path, where it must come
        // back empty.
        std::string last = "untouched";
        List got = SplitPath(c.path, c.wantLast ? &last : nullptr);
        EXPECT_EQ(got, c.list) << "path " << c.path;
        if (c.wantLast) {
            EXPECT_EQ(last, c.last) << "path " << c.path;
        }
    }
}

TEST(StoragePath, CompressionKindAndSvnMarks)
{
    // ".cdf" anywhere in the name gives 1, even inside "a.cdfolder\x.wav" or "old.cdf.bak", and it
    // takes precedence over ".cda" when both appear.
    EXPECT_EQ(GetCompressionKind("x.cdf"), 1);
    EXPECT_EQ(GetCompressionKind("x.cda"), 2);
    EXPECT_EQ(GetCompressionKind("x.cdf.cda"), 1);
    EXPECT_EQ(GetCompressionKind("x.wav"), 0);
    EXPECT_EQ(GetCompressionKind("old.cdf.bak"), 1);
    EXPECT_EQ(GetCompressionKind("a.cdfolder\\x.wav"), 1);
    EXPECT_EQ(GetCompressionKind("X.CDF"), 0) << "callers pass lower-case names";
    EXPECT_TRUE(IsNotSvnPath("a\\b"));
    EXPECT_FALSE(IsNotSvnPath("a\\.svn\\b"));
}

TEST(StoragePath, ComponentsThatWouldLeaveTheTree)
{
    // Dot and dot-dot, any colon, backslash or forward slash are refused.
    for (const char* bad : {".", "..", "c:", "a:b", "\\x", "a/b"})
        EXPECT_FALSE(IsSafeComponent(bad)) << bad;
    // The explicit length keeps the embedded NUL, which a plain C string would end at.
    EXPECT_FALSE(IsSafeComponent(std::string("a\0b", 3)));
    // Dots are refused only as whole names, and an empty component passes.
    for (const char* good : {"a", "...", ".hidden", "x..y", "voice.wav", ""})
        EXPECT_TRUE(IsSafeComponent(good)) << good;
}

TEST(StoragePath, PatternsMatchIgnoringCase)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "noext", true},   {"*.*", "a.b", true},      {"*", "anything", true},
        {"*.wav", "Voice.WAV", true}, {"*.wav", "voice.ogg", false}, {"v?ice.*", "VOICE.x", true},
        {"?", "ab", false},       {"a*b*c", "aXbYc", true},  {"a*b*c", "aXbY", false},
        {"*a", "banana", true},   {"exact", "EXACT", true},  {"", "a", false},
    };
    // "*.*" also matches names without a dot, "?" takes exactly one character, an empty pattern
    // matches no non-empty name, and letters compare case-blind.
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}
