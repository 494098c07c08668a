// What the screen builder puts into the menu, board and dialog columns when the game sets its six desks
// up, and the references it leaves for the rest of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/BoardElements.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuestionBox.h"
#include "game/Game.h"
#include "screens/EditName.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

namespace {

// The column of a type and key on a desk, or null.
CColumnE* FindColumn(const CDesk& desk, int type, int key = 0)
{
    for (int i = 0; i < desk.GetSize(); ++i) {
        CColumnE* column = desk.GetAt(i);
        if (column->m_nType == type && column->m_nKey == key)
            return column;
    }
    return nullptr;
}

std::vector<int> Kinds(const CColumnE& column)
{
    std::vector<int> kinds;
    for (int i = 0; i < column.GetSize(); ++i)
        kinds.push_back(column.GetAt(i)->m_nKind);
    return kinds;
}

std::vector<int> Indexes(const CColumnE& column)
{
    std::vector<int> indexes;
    for (int i = 0; i < column.GetSize(); ++i)
        indexes.push_back(column.GetAt(i)->m_nIndex);
    return indexes;
}

std::vector<int> HiddenPositions(const CColumnE& column)
{
    std::vector<int> hidden;
    for (int i = 0; i < column.GetSize(); ++i)
        if (!column.GetAt(i)->m_bVisible)
            hidden.push_back(i);
    return hidden;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string ClassName(const CElement* element)
{
    return element ? element->GetRuntimeClass()->name : "(null)";
}

class ScreenBuilder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Values the set-up must overwrite, so that a test sees the builder's and not the start-up ones.
        g_nHudBackIndex = -7;
        g_nFirstKeyIndex = -7;
        game.OneTimeInit();
    }

    CGame game;
};

TEST_F(ScreenBuilder, MainMenuHasNineLidsTheCaptionsAndTheLowerLidsAllFollowingTheFirstLid)
{
    const CColumnE* menu = FindColumn(game.m_DeskMenu, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Kinds(*menu), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 30, 31, 32, 33, 34, 35, 22, 36}));
    EXPECT_EQ(HiddenPositions(*menu), (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(Indexes(*menu), Range(0, 16));
    const CElement* firstLid = menu->GetAt(0);
    EXPECT_EQ(firstLid->m_pLinked, nullptr);
    for (int i = 1; i < menu->GetSize(); ++i)
        EXPECT_EQ(menu->GetAt(i)->m_pLinked, firstLid) << "element " << i;
}

TEST_F(ScreenBuilder, OptionsColumnHoldsTheHiddenOptionsDialog)
{
    const CColumnE* options = FindColumn(game.m_DeskMenu, 2);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetSize(), 1);
    EXPECT_EQ(options->GetAt(0), g_pOptions);
    EXPECT_EQ(ClassName(g_pOptions), "COControls");
    EXPECT_EQ(g_pOptions->m_nKind, 23);
    EXPECT_EQ(g_pOptions->m_nParam, 0);
    EXPECT_FALSE(g_pOptions->m_bVisible);
    // The options dialog makes no sound of its own.
    EXPECT_EQ(g_pOptions->PlaySound(1), kNoSound);
}

TEST_F(ScreenBuilder, HeadUpDisplayHasFireworksAndAlarmsOnlyOnTheBoard)
{
    const CColumnE* board = FindColumn(game.m_DeskBoard, 3);
    ASSERT_NE(board, nullptr);
    const std::vector<int> fireworks(20, 10), alarms(5, 21), labels{41, 40, 38, 37, 39};
    EXPECT_EQ(Kinds(*board), Join(Join(Join({10}, fireworks), alarms), labels));
    EXPECT_EQ(HiddenPositions(*board), Join(Range(1, 25), {30}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(g_pFireworks[i], board->GetAt(1 + i)) << "firework " << i;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g_pAlarms[k], board->GetAt(21 + k)) << "alarm " << k;

    // The tutorial's display goes straight from the background to the labels and leaves the board's
    // fireworks and alarms in the globals.
    const CColumnE* tutorial = FindColumn(game.m_DeskTutor, 3);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Kinds(*tutorial), Join({10}, labels));
    EXPECT_EQ(HiddenPositions(*tutorial), (std::vector<int>{5}));
    EXPECT_EQ(g_pFireworks[19], board->GetAt(20));
    EXPECT_EQ(g_pAlarms[4], board->GetAt(25));
}

TEST_F(ScreenBuilder, BackdropRecordsTheScoreBackgroundAndTheFirstKeyLamp)
{
    EXPECT_EQ(g_nHudBackIndex, 1);
    EXPECT_EQ(g_nFirstKeyIndex, 2);
    for (const CDesk* desk : {static_cast<const CDesk*>(&game.m_DeskBoard), static_cast<const CDesk*>(&game.m_DeskTutor)}) {
        SCOPED_TRACE(desk->m_nMode);
        const CColumnE* backdrop = FindColumn(*desk, 4);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(Kinds(*backdrop), (std::vector<int>{10, 10, 12, 12, 12, 12, 28, 26}));
        EXPECT_EQ(Indexes(*backdrop), Range(0, 7));
        EXPECT_EQ(HiddenPositions(*backdrop), (std::vector<int>{7}));
        // Placement found the four lamps by the recorded index: keys 1 and 4 at the outer columns.
        EXPECT_EQ(backdrop->GetAt(2)->m_vPos, Vec3(-49.479164f, -88.671875f, 0.0f));
        EXPECT_EQ(backdrop->GetAt(5)->m_vPos, Vec3(49.479164f, -88.671875f, 0.0f));
    }
}

TEST_F(ScreenBuilder, GroovesAndTrophiesAreHiddenAndShareTheirSlots)
{
    const CColumnE* places = FindColumn(game.m_DeskBoard, 5);
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(Kinds(*places), Join(Range(79, 84), Range(106, 111)));
    EXPECT_EQ(Indexes(*places), Join(Range(0, 5), Range(0, 5)));
    EXPECT_EQ(HiddenPositions(*places), Range(0, 11));
}

TEST_F(ScreenBuilder, FadePlanesOfTheBoardMapAndTutorial)
{
    struct Case_t
    {
        const CDesk* desk;
        int key; // of the fade column; -1: the desk has none
    };
    const Case_t cases[] = {{&game.m_DeskMenu, -1}, {&game.m_DeskBoard, 9}, {&game.m_DeskInstr, -1},
                            {&game.m_DeskMap, 6},   {&game.m_DeskTutor, 9}, {&game.m_DeskHist, -1}};
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.desk->m_nMode);
        if (c.key < 0) {
            EXPECT_EQ(c.desk->m_pFade, nullptr);
            continue;
        }
        const CColumnE* column = FindColumn(*c.desk, 23, c.key);
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->GetSize(), 1);
        const CElement* fade = column->GetAt(0);
        EXPECT_EQ(c.desk->m_pFade, fade);
        EXPECT_EQ(ClassName(fade), "CElBlank");
        EXPECT_EQ(fade->m_nKind, 23);
        EXPECT_EQ(fade->m_nParam, 27);
        EXPECT_FALSE(fade->m_bVisible);
    }
}

TEST_F(ScreenBuilder, DialogColumnHoldsTheHiddenDialogsPlatesAndIcons)
{
    // Drawn over the board's stones (after the extra column) and under the fade.
    const CColumnE* dialogs = game.m_DeskBoard.GetAt(9);
    ASSERT_EQ(dialogs->m_nType, 7);
    ASSERT_EQ(dialogs->m_nKey, 8);
    struct Row_t
    {
        const char* className;
        int kind;
        const CElement* reference;
    };
    const Row_t rows[] = {
        {"CScoreBoard", 24, g_pScoreBoard}, {"CElement", 23, g_pQuestionBox}, {"CEditName", 25, g_pEditName},
        {"CHelp", 23, g_pHelp},             {"CElement", 25, g_pYesBack},     {"CElement", 25, g_pNoBack},
        {"CElement", 25, g_pEscBack},       {"CElement", 5, g_pHelpIcons[0]}, {"CElement", 6, g_pHelpIcons[1]},
        {"CElement", 7, g_pHelpIcons[2]},   {"CElement", 8, g_pHelpIcons[3]},
    };
    ASSERT_EQ(dialogs->GetSize(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < dialogs->GetSize(); ++i) {
        SCOPED_TRACE(i);
        const CElement* element = dialogs->GetAt(i);
        EXPECT_EQ(element, rows[i].reference);
        EXPECT_EQ(ClassName(element), rows[i].className);
        EXPECT_EQ(element->m_nKind, rows[i].kind);
        EXPECT_EQ(element->m_nParam, 0);
        EXPECT_EQ(element->m_nIndex, i);
        EXPECT_FALSE(element->m_bVisible);
    }
}

TEST(ScreenBuilderColumn, BuiltTwiceKeepsOnlyTheSecondSet)
{
    CDesk desk;
    desk.m_nMode = 1;
    for (int type : {1, 3, 7}) {
        SCOPED_TRACE(type);
        CColumnE column(&desk, type, 0);
        column.CreateElements();
        const int size = column.GetSize();
        column.CreateElements();
        EXPECT_EQ(column.GetSize(), size);
        EXPECT_EQ(Indexes(column), Range(0, size - 1));
        if (type == 7) {
            // The old dialogs cleared their pointers as they went; the new ones hold them.
            EXPECT_EQ(g_pScoreBoard, column.GetAt(0));
            EXPECT_EQ(g_pQuestionBox, column.GetAt(1));
            EXPECT_EQ(g_pHelp, column.GetAt(3));
        }
    }
    EXPECT_EQ(g_pHelp, nullptr);
}

TEST(ScreenBuilderColumn, TypesWithoutContentsAreLeftEmpty)
{
    CDesk desk;
    desk.m_nMode = 1;
    for (int type : {0, 6, 13, 14, 20, 26, -1, 1000}) {
        SCOPED_TRACE(type);
        CColumnE column(&desk, type, 0);
        column.Add(std::make_unique<CElement>(&column, 2, 0));
        column.CreateElements();
        EXPECT_EQ(column.GetSize(), 0);
    }
}

} // namespace
