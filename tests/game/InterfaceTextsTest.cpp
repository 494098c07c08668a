// The one-time set-up's texts: the interface texts and tutorial lines from "Strings.ini", each its
// own key when the file has none, and the screens it leaves showing.
#include "core/LocalizedString.h"
#include "game/Game.h"
#include "game/InterfaceTexts.h"
#include "platform/fs/AppFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SetUpTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-texts-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    void WriteStrings(const std::string& text)
    {
        std::ofstream(folder / "Strings.ini") << text;
        ForgetLocalizedStrings();
    }

    std::filesystem::path folder;
};

TEST_F(SetUpTexts, WithoutStringsIniEachTextIsItsKey)
{
    CGame game;
    game.OneTimeInit();
    for (int i = 0; i < kInterfaceTextCount; ++i)
        EXPECT_EQ(game.m_Texts[i], g_InterfaceTextKeys[static_cast<size_t>(i)].key) << i;
    EXPECT_EQ(game.m_Texts[5], "Do you want new game?");
    EXPECT_EQ(game.m_Texts[15], "h1");
    EXPECT_EQ(game.m_Texts[29], "t1");
    EXPECT_EQ(game.m_Texts[35], "t1");
    EXPECT_EQ(game.m_Texts[43], "Options");
    ASSERT_EQ(game.m_TutorLines.size(), 32u);
    EXPECT_EQ(game.m_TutorLines[0], "t1_1");
    EXPECT_EQ(game.m_TutorLines[5], "t2_2");
    EXPECT_EQ(game.m_TutorLines[31], "t8_4");

    // The set-up leaves the main menu showing and every other screen off.
    EXPECT_EQ(game.m_DeskMenu.m_bActive, 1);
    for (const CDesk* desk : {static_cast<const CDesk*>(&game.m_DeskBoard), static_cast<const CDesk*>(&game.m_DeskInstr),
                              static_cast<const CDesk*>(&game.m_DeskMap), static_cast<const CDesk*>(&game.m_DeskTutor),
                              static_cast<const CDesk*>(&game.m_DeskHist)})
        EXPECT_EQ(desk->m_bActive, 0) << desk->m_nMode;
}

// One entry changes one text: the same key in another section (the tutorial's closing page and its
// fifth stage both say "t1") and the options' own "Cancel" keep theirs.
TEST_F(SetUpTexts, AnEntryReplacesOnlyItsOwnText)
{
    WriteStrings("[Question]\nCancel=Abbrechen\n[TutorialEnd]\nt1=Ende\\nSchluss\n[Tutor_Pages]\nt8_4=Los\n"
                 "[Controls]\nCancel=Nein\n");
    CGame game;
    game.OneTimeInit();
    for (int i = 0; i < kInterfaceTextCount; ++i) {
        const char* expected = i == 12 ? "Abbrechen" : i == 29 ? "Ende\nSchluss" : g_InterfaceTextKeys[static_cast<size_t>(i)].key;
        EXPECT_EQ(game.m_Texts[i], expected) << i;
    }
    ASSERT_EQ(game.m_TutorLines.size(), 32u);
    EXPECT_EQ(game.m_TutorLines[30], "t8_3");
    EXPECT_EQ(game.m_TutorLines[31], "Los");
}

} // namespace
