// The keys are named where a newcomer reads: the help page names the default column keys as the
// options show them, the pause key, and says that the options change the keys; each tutorial page
// names the default key of the column its guide points at.

#include "tests/data/StagedText.h"

#include "core/LocalizedString.h"
#include "game/GameOptions.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskTutor.h"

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

// The name of a column key as the options show it: the letter keys are named by their letters.
std::string DefaultKeyName(int column) { return std::string(1, static_cast<char>(g_KeyCodeColumn[column])); }

TEST(KeysNamed, HelpNamesTheDefaultColumnKeysThePauseKeyAndTheOptions)
{
    std::string page;
    for (const std::string& line : datatest::SplitLines(datatest::ReadStaged("Help.txt")))
        page += line + "\n";
    ASSERT_FALSE(page.empty()) << "Help.txt is not staged";
    const std::string columns = DefaultKeyName(0) + " " + DefaultKeyName(1) + " " + DefaultKeyName(2) + " " + DefaultKeyName(3);
    EXPECT_TRUE(HasWord(page, columns)) << "no \"" << columns << "\" in:\n" << page;
    EXPECT_TRUE(HasWord(page, std::string(1, kPauseKey))) << page;
    EXPECT_TRUE(HasWord(page, "Options")) << page;
}

TEST(KeysNamed, EveryTutorialPageNamesTheKeyOfItsColumn)
{
    FsSetAppFolder(datatest::StageFolder());
    const auto text = [](const char* section, const std::string& key) {
        std::string value;
        GetLocalizedString(value, section, key.c_str());
        return value;
    };
    bool optionsNamed = false;
    for (int page = 1; page <= 8; ++page) {
        int column = 0;
        for (int row = 0; row < kTutorStepCount && column == 0; ++row)
            if (kTutorSteps[row].message == page)
                column = kTutorSteps[row].key;
        ASSERT_GT(column, 0) << "page " << page;
        std::string lines;
        for (int line = 1; line <= 4; ++line)
            lines += text("Tutor_Pages", "t" + std::to_string(page) + "_" + std::to_string(line)) + "\n";
        EXPECT_TRUE(HasWord(lines, DefaultKeyName(column - 1))) << "page " << page << ":\n" << lines;
        optionsNamed = optionsNamed || HasWord(lines, "Options");
        if (page == 5) {
            std::string retry;
            for (const char* key : {"t1", "t2", "t3", "t4"})
                retry += text("Tutor_Stage_5", key) + "\n";
            EXPECT_TRUE(HasWord(retry, DefaultKeyName(column - 1))) << "the try-again page:\n" << retry;
        }
    }
    EXPECT_TRUE(optionsNamed) << "no tutorial page says that the options change the keys";
    FsSetAppFolder("");
}

} // namespace
