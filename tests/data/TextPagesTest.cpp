// The help, about and story pages: Windows-1252 text with CR LF line ends (with LF alone an empty
// line would vanish), at most as many lines as their pages hold, lines short enough that the
// pages' automatic shrink never starts, and the help page's four icon lines in order.

#include "tests/data/StagedText.h"

#include "screens/KeyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Page_t {
    const char* file;
    std::size_t maxLines;
    // Character budget of a line, from the page's width at the fixed cell of its font, until the
    // shipped font metrics can measure the lines.
    std::size_t maxChars;
};

// Help: 11 lines from mid-screen down to the buttons. About: 15 lines. Story: 24 lines, each ending
// left of x 660 so the page's button stays free.
const std::vector<Page_t> kPages = {
    {"Help.txt", 11, 46},
    {"About.txt", 15, 40},
    {"History1.txt", 24, 56},
    {"History2.txt", 24, 56},
};

TEST(TextPages, AreWindows1252WithCrLfLineEnds)
{
    for (const Page_t& page : kPages) {
        const std::string bytes = datatest::ReadStaged(page.file);
        ASSERT_FALSE(bytes.empty()) << page.file << " is not staged";
        EXPECT_EQ(datatest::FirstLoneLineBreak(bytes), -1) << page.file;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << page.file;
        for (const std::string& line : datatest::SplitLines(bytes))
            EXPECT_EQ(datatest::FirstNonTextByte(line), -1) << page.file << ": " << line;
    }
}

TEST(TextPages, FitTheirPages)
{
    for (const Page_t& page : kPages) {
        const std::vector<std::string> lines = datatest::SplitLines(datatest::ReadStaged(page.file));
        EXPECT_GT(lines.size(), 2u) << page.file;
        EXPECT_LE(lines.size(), page.maxLines) << page.file;
        // As shown with the default keys: the placeholders' names are as short as the keys'.
        for (const std::string& line : lines)
            EXPECT_LE(NameColumnKeys(line).size(), page.maxChars) << page.file << ": \"" << line << "\"";
    }
}

TEST(TextPages, HelpHasItsFourIconLinesInOrder)
{
    // The four stone pictures go to the first four lines containing three blanks and a hyphen, in
    // the order joker, mine, bomb, watch; each covers the blanks at the start of its line, and a
    // fourth blank keeps the hyphen clear of the 30-pixel picture. The picture reaches down into the
    // next line, which therefore exists and starts with those blanks too (or is empty).
    const std::vector<std::string> lines = datatest::SplitLines(datatest::ReadStaged("Help.txt"));
    const char* const stones[] = {"Joker", "Mine", "Bomb", "Watch"};
    std::size_t found = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("   -") == std::string::npos)
            continue;
        ASSERT_LT(found, 4u) << "a fifth icon line: " << line;
        EXPECT_EQ(line.rfind("    - ", 0), 0u) << "the icon line does not start with the blanks: " << line;
        EXPECT_EQ(line.find(stones[found]), 6u) << "expected the " << stones[found] << " here: " << line;
        if (found < 3) {
            ASSERT_LT(i + 1, lines.size()) << line;
            const std::string& below = lines[i + 1];
            EXPECT_TRUE(below.empty() || below.rfind("    ", 0) == 0) << "under the picture: " << below;
        }
        ++found;
    }
    EXPECT_EQ(found, 4u);
}

} // namespace
