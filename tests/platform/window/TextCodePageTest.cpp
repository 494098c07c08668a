/*
 * Tests the conversion of typed UTF-8 into Windows-1252: characters with no byte in the table are
 * dropped, and broken, truncated or overlong sequences give nothing while the bytes after them are
 * kept. A second test sends each byte from 1 to 255 through Cp1252ToUtf8 and back.
 */
#include "platform/window/TextCodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodePage, TypedUtf8BecomesWindows1252)
{
    struct Case_t
    {
        const char* name;
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"ASCII", "Abc 1!", "Abc 1!"},
        {"Latin-1 letters", "\xC3\xA9\xC3\x9F\xC3\xBF", "\xE9\xDF\xFF"},
        {"no-break space", "\xC2\xA0", "\xA0"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"curly quotes and dash", "\xE2\x80\x9C" "a" "\xE2\x80\x9D\xE2\x80\x94", "\x93" "a" "\x94\x97"},
        {"capital Y diaeresis", "\xC5\xB8", "\x9F"},
        {"Cyrillic is dropped", "a\xD0\xB6" "b", "ab"},
        {"emoji is dropped", "\xF0\x9F\x98\x80x", "x"},
        {"stray continuation byte", "\x80z", "z"},
        {"truncated sequence at the end", "ok\xE2\x82", "ok"},
        {"broken sequence keeps what follows", "\xC3(", "("},
        {"overlong slash", "\xC0\xAF", ""},
        {"empty", "", ""},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(TextCodePage, EveryDefinedByteSurvivesTheRoundTrip)
{
    // The loop starts at 1, so the zero byte is never checked.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        // These five bytes are expected to become one fixed three-byte UTF-8 sequence, which
        // converts back to an empty string, so they cannot round-trip; every other byte must come
        // back unchanged.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << b;
            EXPECT_EQ(Utf8ToCp1252(utf8), "") << b;
        } else {
            EXPECT_EQ(Utf8ToCp1252(utf8), one) << b;
        }
    }
}

} // namespace
