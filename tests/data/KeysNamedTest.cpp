// The keys are named where a newcomer reads: the help page names the column keys, the pause key, and
// says that the options change the keys; each tutorial page names the key of the column its guide
// points at. A column key is always named through its placeholder, which the game fills with the key the
// options hold, never by a letter of its own.

#include "tests/data/StagedText.h"

#include "core/LocalizedString.h"
#include "game/GameOptions.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskTutor.h"
#include "screens/KeyNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// The key that pauses a game.
constexpr char kPauseKey = 'P';

// Whether the text holds the word, with no letter or digit right before or after it.
bool HasWord(const std::string& text, const std::string& word)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + word.size();
        const bool after = end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]));
        if (!before && !after)
            return true;
    }
    return false;
}

// The name of a default column key as the options show it: the letter keys are named by their letters.
std::string DefaultKeyName(int column) { return std::string(1, static_cast<char>(kDefaultColumnKeys[column])); }

std::string Placeholder(int column) { return "{key" + std::to_string(column + 1) + "}"; }

// No default key's letter stands as a word of its own: a text that named one would name it to a player
// who moved that column to another key.
void ExpectNoKeyLetter(const std::string& text, const std::string& where)
{
    for (int column = 0; column < 4; ++column)
        EXPECT_FALSE(HasWord(text, DefaultKeyName(column))) << where << " names " << DefaultKeyName(column) << ":\n" << text;
}

std::string Text(const char* section, const std::string& key)
{
    std::string value;
    GetLocalizedString(value, section, key.c_str());
    return value;
}

TEST(KeysNamed, HelpNamesTheColumnKeysThePauseKeyAndTheOptions)
{
    ASSERT_EQ(g_KeyCodeColumn[0], kDefaultColumnKeys[0]);
    std::string page;
    for (const std::string& line : datatest::SplitLines(datatest::ReadStaged("Help.txt")))
        page += line + "\n";
    ASSERT_FALSE(page.empty()) << "Help.txt is not staged";
    const std::string placeholders = Placeholder(0) + " " + Placeholder(1) + " " + Placeholder(2) + " " + Placeholder(3);
    EXPECT_NE(page.find(placeholders), std::string::npos) << "no \"" << placeholders << "\" in:\n" << page;
    const std::string columns = DefaultKeyName(0) + " " + DefaultKeyName(1) + " " + DefaultKeyName(2) + " " + DefaultKeyName(3);
    EXPECT_TRUE(HasWord(NameColumnKeys(page), columns)) << NameColumnKeys(page);
    ExpectNoKeyLetter(page, "Help.txt");
    EXPECT_TRUE(HasWord(page, std::string(1, kPauseKey))) << page;
    EXPECT_TRUE(HasWord(page, "Options")) << page;
}

TEST(KeysNamed, EveryTutorialPageAndTheTryAgainPageNameTheKeyOfTheirColumn)
{
    FsSetAppFolder(datatest::StageFolder());
    bool optionsNamed = false;
    for (int page = 1; page <= 8; ++page) {
        int column = 0;
        for (int row = 0; row < kTutorStepCount && column == 0; ++row)
            if (kTutorSteps[row].message == page)
                column = kTutorSteps[row].key;
        ASSERT_GT(column, 0) << "page " << page;
        std::string lines;
        for (int line = 1; line <= 4; ++line)
            lines += Text("Tutor_Pages", "t" + std::to_string(page) + "_" + std::to_string(line)) + "\n";
        EXPECT_NE(lines.find(Placeholder(column - 1)), std::string::npos) << "page " << page << ":\n" << lines;
        ExpectNoKeyLetter(lines, "page " + std::to_string(page));
        optionsNamed = optionsNamed || HasWord(lines, "Options");
        if (page == 5) {
            std::string retry;
            for (const char* key : {"t1", "t2", "t3", "t4"})
                retry += Text("Tutor_Stage_5", key) + "\n";
            EXPECT_NE(retry.find(Placeholder(column - 1)), std::string::npos) << "the try-again page:\n" << retry;
            ExpectNoKeyLetter(retry, "the try-again page");
        }
    }
    EXPECT_TRUE(optionsNamed) << "no tutorial page says that the options change the keys";
    FsSetAppFolder("");
}

TEST(KeysNamed, EveryPlaceholderInTheShippedTextsIsOneTheGameFills)
{
    std::vector<std::string> lines = datatest::SplitLines(datatest::ReadStaged("Strings.ini"));
    for (const std::string& line : datatest::SplitLines(datatest::ReadStaged("Help.txt")))
        lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    int filled = 0;
    for (const std::string& line : lines) {
        // The comment at the head of "Strings.ini" names the placeholders it explains.
        if (line.starts_with(";"))
            continue;
        const std::string shown = NameColumnKeys(line);
        EXPECT_EQ(shown.find('{'), std::string::npos) << line;
        filled += shown != line;
    }
    EXPECT_GE(filled, 12);
}

} // namespace
