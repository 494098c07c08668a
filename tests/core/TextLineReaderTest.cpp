/*
 * Tests TextLineReader_t, which hands out the lines of a text buffer one at a time through
 * NextLine and returns null once the text is used up. The cases define a line: CR, LF and CRLF end
 * lines, zero bytes split them too, blank or whitespace-only lines and lines whose first character
 * is ';' are dropped, and tabs become spaces. The reader copies the text by its length, so the
 * source may be freed and the lines are writable. SetText starts reading over on a new text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/TextLineReader.h"

namespace
{
std::vector<std::string> ReadAll(TextLineReader_t& reader)
{
    std::vector<std::string> lines;
    // The null that NextLine returns at the end stops the loop.
    while (const char* line = reader.NextLine())
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> ReadAll(const std::string& text)
{
    TextLineReader_t reader(text.data(), text.size());
    return ReadAll(reader);
}

using Lines = std::vector<std::string>;
}

TEST(TextLineReader, SplitsAndSkipsLines)
{
    struct Case
    {
        std::string text;
        Lines lines;
    };
    // A ';' marks a comment only in the first column; " ;kept" survives with its leading space.
    // The line "\t\t" counts as blank, and tabs inside a line become spaces.
    const Case cases[] = {
        {"one line", {"one line"}},
        {"a\r\nb\r\n\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb\r\rc", {"a", "b", "c"}},
        {"a\nb\n\n\nc\n", {"a", "b", "c"}},
        {"\n\n   \n \t \nx", {"x"}},
        {"\t\t\n\tx\ty\t", {" x y "}},
        {";comment\n ;kept\nz", {" ;kept", "z"}},
        {";", {}},
        {std::string("ab\0cd\n", 6), {"ab", "cd"}},
        {std::string("\0\0x", 3), {"x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.text), c.lines) << '"' << c.text << '"';
}

TEST(TextLineReader, NullForeverAfterTheEnd)
{
    const std::string text = "a\nb";
    TextLineReader_t reader(text.data(), text.size());
    EXPECT_STREQ(reader.NextLine(), "a");
    EXPECT_STREQ(reader.NextLine(), "b");
    EXPECT_EQ(reader.NextLine(), nullptr);
    EXPECT_EQ(reader.NextLine(), nullptr);

    TextLineReader_t empty(nullptr, 0);
    EXPECT_EQ(empty.NextLine(), nullptr);
    TextLineReader_t nullText(nullptr, 5);
    EXPECT_EQ(nullText.NextLine(), nullptr);
}

TEST(TextLineReader, CopiesByLengthAndLinesMayBeChangedInPlace)
{
    // The source has no terminating zero within its length and is gone after SetText.
    auto source = std::make_unique<char[]>(8);
    std::memcpy(source.get(), "k = v\nXY", 8);
    // A length of 6 covers only "k = v\n"; the "XY" after it is never read.
    TextLineReader_t reader(source.get(), 6);
    source.reset();

    char* line = reader.NextLine();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "k = v");
    line[1] = '\0'; // cutting a line must not disturb the reading of the next
    // The given length holds just one line, so the reader is already at its end.
    EXPECT_EQ(reader.NextLine(), nullptr);

    const std::string second = "first\nsecond";
    // SetText replaces the text, and reading restarts from the start of the new one.
    reader.SetText(second.data(), second.size());
    EXPECT_EQ(ReadAll(reader), (Lines{"first", "second"}));
}
