// What the screen builder puts into the menu, board and dialog columns when the game sets its six desks
// up, and the references it leaves for the rest of the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/LocalizedString.h"
#include "elements/BoardElements.h"
#include "elements/DialogItemPlates.h"
#include "elements/MapScenery.h"
#include "elements/QuestionBox.h"
#include "game/Game.h"
#include "platform/fs/AppFolder.h"
#include "screens/EditName.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"
#include "screens/InstrElements.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

namespace {

// The column of a type and key on a desk, or null.
CColumnE* FindColumn(const CDesk& desk, int type, int key = 0)
{
    // Returns the first column on the desk whose type and key both match.
    for (int i = 0; i < desk.GetSize(); ++i) {
        CColumnE* column = desk.GetAt(i);
        if (column->m_nType == type && column->m_nKey == key)
            return column;
    }
    return nullptr;
}

// Lists the m_nKind of each element in column order.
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

// Lists the positions of elements whose m_bVisible is zero.
std::vector<int> HiddenPositions(const CColumnE& column)
{
    std::vector<int> hidden;
    for (int i = 0; i < column.GetSize(); ++i)
        if (!column.GetAt(i)->m_bVisible)
            hidden.push_back(i);
    return hidden;
}

// Gives the values from first to last, both included; the result is empty when first is greater
// than last.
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

// Gives the element's runtime class name, or "(null)" for a null element.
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
        // OneTimeInit builds every desk, and each test then reads what it left behind.
        game.OneTimeInit();
    }
    // Each fixture builds a new game, so the map scenery is reset between tests.
    void TearDown() override { ResetMapScenery(); }

    CGame game;
};

TEST_F(ScreenBuilder, MainMenuHasNineLidsTheCaptionsAndTheLowerLidsAllFollowingTheFirstLid)
{
    const CColumnE* menu = FindColumn(game.m_DeskMenu, 1);
    ASSERT_NE(menu, nullptr);
    // Nine lids of kind 9, then eight captions; positions 2 and 4 to 7 start hidden.
    EXPECT_EQ(Kinds(*menu), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 30, 31, 32, 33, 34, 35, 22, 36}));
    EXPECT_EQ(HiddenPositions(*menu), (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(Indexes(*menu), Range(0, 16));
    const CElement* firstLid = menu->GetAt(0);
    EXPECT_EQ(firstLid->m_pLinked, nullptr);
    // Every element after the first lid links to it, and the first lid links to nothing.
    for (int i = 1; i < menu->GetSize(); ++i)
        EXPECT_EQ(menu->GetAt(i)->m_pLinked, firstLid) << "element " << i;
}

TEST_F(ScreenBuilder, OptionsColumnHoldsTheHiddenOptionsDialog)
{
    // The options column (type 2) holds a single element, which is the global g_pOptions.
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
    // The board's display is one background, 20 fireworks, 5 alarms and 5 labels, 31 elements in
    // all. Everything from position 1 to 25 starts hidden, and so does position 30, the kind-39
    // label.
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
    // Building the tutorial desk did not overwrite the globals, so they still point into the
    // board's column.
    EXPECT_EQ(g_pFireworks[19], board->GetAt(20));
    EXPECT_EQ(g_pAlarms[4], board->GetAt(25));
}

TEST_F(ScreenBuilder, BackdropRecordsTheScoreBackgroundAndTheFirstKeyLamp)
{
    // These match positions in the backdrop column: position 1 is its second kind-10 element, and
    // position 2 is its first kind-12 lamp.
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
        EXPECT_EQ(backdrop->GetAt(2)->m_vPos, (Vec3{-49.479164f, -88.671875f, 0.0f}));
        EXPECT_EQ(backdrop->GetAt(5)->m_vPos, (Vec3{49.479164f, -88.671875f, 0.0f}));
    }
}

TEST_F(ScreenBuilder, GroovesAndTrophiesAreHiddenAndShareTheirSlots)
{
    const CColumnE* places = FindColumn(game.m_DeskBoard, 5);
    ASSERT_NE(places, nullptr);
    // Grooves of kinds 79 to 84 come first, then trophies of kinds 106 to 111. Both run through
    // indexes 0 to 5, so a groove and the trophy of the same slot share an index, and all twelve
    // start hidden.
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
    // A key of -1 marks a desk with no fade plane, whose m_pFade must stay null.
    const Case_t cases[] = {{&game.m_DeskMenu, -1}, {&game.m_DeskBoard, 9}, {&game.m_DeskInstr, -1},
                            {&game.m_DeskMap, 6},   {&game.m_DeskTutor, 9}, {&game.m_DeskHist, -1}};
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.desk->m_nMode);
        if (c.key < 0) {
            EXPECT_EQ(c.desk->m_pFade, nullptr);
            continue;
        }
        // The fade column has type 23 and the desk's key. It holds one hidden CElBlank of kind 23
        // with param 27, and the desk's m_pFade points at it.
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
    // The tenth column must be the dialog column: type 7, key 8.
    ASSERT_EQ(dialogs->m_nType, 7);
    ASSERT_EQ(dialogs->m_nKey, 8);
    struct Row_t
    {
        const char* className;
        int kind;
        const CElement* reference;
    };
    // In column order: the score board, the question box, the name entry, help, three backs, and
    // four help icons of kinds 5 to 8. Each must equal its global, have param 0, carry its own
    // position as index, and start hidden.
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

TEST_F(ScreenBuilder, MapPictureSceneryAndButtons)
{
    const CDesk& map = game.m_DeskMap;
    // The map picture column, type 16 with key 0, holds one kind-42 element.
    const CColumnE* picture = FindColumn(map, 16, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Kinds(*picture), (std::vector<int>{42}));

    // Of the fish's column only the fish starts visible.
    const CColumnE* fish = FindColumn(map, 17, 1);
    ASSERT_NE(fish, nullptr);
    // Nine elements: the fish, the overlay, four splashes, the man and his two glints.
    EXPECT_EQ(Kinds(*fish), (std::vector<int>{63, 42, 49, 50, 49, 50, 64, 68, 68}));
    EXPECT_EQ(HiddenPositions(*fish), Range(1, 8));
    const CElement* fishRefs[] = {g_pMapFish,        g_pMapOverlay,     g_pMapFishSplash1,
                                  g_pMapFishSplash2, g_pMapFishSplash3, g_pMapFishSplash4,
                                  g_pMapMan,         g_pMapManGlint1,   g_pMapManGlint2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(fishRefs[i], fish->GetAt(i)) << i;
    // The overlay and the picture share kind 42 but differ in param, 28 against 0.
    EXPECT_EQ(g_pMapOverlay->m_nParam, 28);
    EXPECT_EQ(picture->GetAt(0)->m_nParam, 0);

    // All of the drop's column is visible.
    const CColumnE* drop = FindColumn(map, 19, 3);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(Kinds(*drop), (std::vector<int>{48, 49, 50, 51, 55}));
    EXPECT_EQ(HiddenPositions(*drop), std::vector<int>{});
    const CElement* dropRefs[] = {g_pMapDrop, g_pMapDropSplash1, g_pMapDropSplash2, g_pMapSteam, g_pMapCamel};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dropRefs[i], drop->GetAt(i)) << i;

    // The buttons: the journey's-end form of the start button waits hidden.
    const CColumnE* buttons = FindColumn(map, 21, 4);
    ASSERT_NE(buttons, nullptr);
    // Kinds 71 to 75; only position 4 (kind 75) starts hidden.
    EXPECT_EQ(Kinds(*buttons), Range(71, 75));
    EXPECT_EQ(HiddenPositions(*buttons), (std::vector<int>{4}));
}

TEST_F(ScreenBuilder, TrophyHolderHasItsGroovesAndTrophiesSlotBySlot)
{
    const CColumnE* holder = FindColumn(game.m_DeskMap, 22, 5);
    ASSERT_NE(holder, nullptr);
    // One kind-133 element, then 27 grooves of kinds 79 to 105 and 27 trophies of kinds 106 to
    // 132. All 55 elements are hidden and indexed 0 to 54.
    EXPECT_EQ(Kinds(*holder), Join(Join({133}, Range(79, 105)), Range(106, 132)));
    EXPECT_EQ(HiddenPositions(*holder), Range(0, 54));
    EXPECT_EQ(Indexes(*holder), Range(0, 54));
    for (int slot = 0; slot < 27; ++slot)
        EXPECT_EQ(holder->GetAt(1 + slot)->m_vPos, holder->GetAt(28 + slot)->m_vPos) << slot;
    // Slots 12 and 14, a third of their raised pixel places.
    EXPECT_EQ(holder->GetAt(1 + 12)->m_vPos, (Vec3{-122.0f * 133.33333f / 400.0f, 0.0f, 0.0f}));
    // -122 x 133.33333 / 400 is about -40.667, a third of -122.
    EXPECT_NEAR(holder->GetAt(1 + 12)->m_vPos.x, -40.667f, 0.001f);
    EXPECT_EQ(holder->GetAt(28 + 14)->m_vPos, (Vec3{198.0f * 133.33333f / 400.0f, 64.0f * 100.0f / 300.0f, 0.0f}));
    // The trophy in slot 14 sits at 198 / 3 = 66 in x and 64 / 3 in y.
    EXPECT_NEAR(holder->GetAt(28 + 14)->m_vPos.x, 66.0f, 0.001f);
    // The listed places are kept as they are: slot 0 at -87 + 22, slot 2 at -86 + 22.
    EXPECT_EQ(holder->GetAt(1)->m_vPos.y, -65.0f * 100.0f / 300.0f);
    EXPECT_EQ(holder->GetAt(3)->m_vPos.y, -64.0f * 100.0f / 300.0f);
}

TEST_F(ScreenBuilder, InstructionColumnsAndTheirReferences)
{
    // Each row gives a column's type and key, its class names, kinds, params and indexes; every
    // element in these columns is visible.
    const CDeskInstr& instr = game.m_DeskInstr;
    struct Row_t
    {
        int type, key;
        std::vector<std::string> classes;
        std::vector<int> kinds, params, indexes;
    };
    const Row_t rows[] = {
        {8, 0, {"CElement"}, {23}, {0}, {0}},
        {9, 1, {"CElIFrame", "CElemID"}, {23, 10}, {1, 2}, {0, 1}},
        {10, 5, {"CElement", "CElIBut", "CElIBut"}, {10, 12, 12}, {0, 3, 4}, {1, 3, 4}},
        {11, 2, {"CElIFrame", "CElemID"}, {23, 10}, {9, 10}, {0, 1}},
        {12, 5, {"CElement", "CElIBut", "CElIBut"}, {10, 12, 12}, {0, 11, 12}, {1, 3, 4}},
        {15, 5, {"CElement", "CElIFrame", "CElIFrame"}, {29, 23, 23}, {0, 8, 14}, {0, 1, 2}},
    };
    // The two picture pages differ only in their params: 1 and 2 against 9 and 10. The button
    // columns differ in the same way: 3 and 4 against 11 and 12.
    for (const Row_t& row : rows) {
        SCOPED_TRACE(row.type);
        const CColumnE* column = FindColumn(instr, row.type, row.key);
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->GetSize(), static_cast<int>(row.kinds.size()));
        EXPECT_EQ(Kinds(*column), row.kinds);
        EXPECT_EQ(Indexes(*column), row.indexes);
        EXPECT_EQ(HiddenPositions(*column), std::vector<int>{});
        for (int i = 0; i < column->GetSize(); ++i) {
            EXPECT_EQ(ClassName(column->GetAt(i)), row.classes[static_cast<size_t>(i)]);
            EXPECT_EQ(column->GetAt(i)->m_nParam, row.params[static_cast<size_t>(i)]);
            // Only the two frames of the cursor's column are half transparent.
            const bool half = row.type == 15 && i > 0;
            EXPECT_EQ(column->GetAt(i)->m_nAlpha, half ? 128 : 255) << i;
        }
        // The type-8 column's only element is the desk's frame.
        if (row.type == 8) {
            EXPECT_EQ(instr.m_pFrame, column->GetAt(0));
        }
        // The first element of the cursor's column is the desk's cursor.
        if (row.type == 15) {
            EXPECT_EQ(instr.m_pCursor, column->GetAt(0));
        }
    }
    // A picture frame carries no paragraph; its geometry gave it its page.
    const auto* frame = dynamic_cast<const CElIFrame*>(FindColumn(instr, 9, 1)->GetAt(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->m_saLines.empty());
    EXPECT_EQ(frame->m_nPage, 0);
}

TEST_F(ScreenBuilder, TutorialFiguresWaitHiddenUnderTheEscapeHint)
{
    const CColumnE* tutorial = FindColumn(game.m_DeskTutor, 24, 8);
    ASSERT_NE(tutorial, nullptr);
    // Four kind-76 figures start hidden, followed by the kind -1 hint, which is visible.
    EXPECT_EQ(Kinds(*tutorial), (std::vector<int>{76, 76, 76, 76, -1}));
    EXPECT_EQ(HiddenPositions(*tutorial), Range(0, 3));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(game.m_DeskTutor.m_pFigures[k], tutorial->GetAt(k)) << k;
    // The hint sits at (0, 50, 0.5).
    EXPECT_EQ(tutorial->GetAt(4)->m_vPos, (Vec3{0.0f, 50.0f, 0.5f}));
}

// Builds the tutorial column on its own in an empty temporary folder. With no Strings.ini it takes
// the English default; after the file is written and the looked-up strings are forgotten, it takes
// the file's text, with \n turned into a line break.
TEST(ScreenBuilderColumn, TutorialHintIsLocalizedWithItsEnglishDefault)
{
    const auto folder = std::filesystem::temp_directory_path() / ("velmora-hint-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Pointing the application folder at the temporary folder makes the lookup read only the file
    // this test writes.
    FsSetAppFolder(folder.string());
    CDeskTutor desk;
    desk.m_nMode = 5;
    CColumnE column(&desk, 24, 8);
    column.CreateElements();
    EXPECT_EQ(column.GetAt(4)->m_strCaption, "Press {Escape} to start the game");
    std::ofstream(folder / "Strings.ini") << "[Tutor_Pages]\nEscape=Skip with {Escape}\\nnow\n";
    // This drops the strings already looked up, so the second build reads the new file.
    ForgetLocalizedStrings();
    column.CreateElements();
    EXPECT_EQ(column.GetAt(4)->m_strCaption, "Skip with {Escape}\nnow");
    // The application folder is reset before the folder is removed, so later tests do not look
    // inside it.
    FsSetAppFolder("");
    std::filesystem::remove_all(folder);
}

TEST_F(ScreenBuilder, StoryHasItsTwoPagesTheSecondHidden)
{
    const CColumnE* story = FindColumn(game.m_DeskHist, 25, 0);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(Kinds(*story), (std::vector<int>{77, 78}));
    EXPECT_EQ(HiddenPositions(*story), (std::vector<int>{1}));
    EXPECT_EQ(ClassName(story->GetAt(0)), "CHist");
    EXPECT_EQ(ClassName(story->GetAt(1)), "CHist");
}

TEST(ScreenBuilderColumn, BuiltTwiceKeepsOnlyTheSecondSet)
{
    // A bare desk in mode 1 is enough to build each column type.
    CDesk desk;
    desk.m_nMode = 1;
    for (int type : {1, 3, 7}) {
        SCOPED_TRACE(type);
        CColumnE column(&desk, type, 0);
        column.CreateElements();
        const int size = column.GetSize();
        column.CreateElements();
        // A second build replaces the first set instead of adding to it, and the indexes start
        // again from 0.
        EXPECT_EQ(column.GetSize(), size);
        EXPECT_EQ(Indexes(column), Range(0, size - 1));
        if (type == 7) {
            // The old dialogs cleared their pointers as they went; the new ones hold them.
            EXPECT_EQ(g_pScoreBoard, column.GetAt(0));
            EXPECT_EQ(g_pQuestionBox, column.GetAt(1));
            EXPECT_EQ(g_pHelp, column.GetAt(3));
        }
    }
    // Each column is destroyed at the end of its iteration, and its dialogs clear their pointers
    // as they go, so g_pHelp ends up null.
    EXPECT_EQ(g_pHelp, nullptr);
}

TEST(ScreenBuilderColumn, TypesWithoutContentsAreLeftEmpty)
{
    CDesk desk;
    desk.m_nMode = 1;
    // These types, including negative and far-out values, build nothing.
    for (int type : {0, 6, 13, 14, 20, 26, -1, 1000}) {
        SCOPED_TRACE(type);
        CColumnE column(&desk, type, 0);
        // An element added beforehand shows that CreateElements also removes what the column
        // already held.
        column.Add(std::make_unique<CElement>(&column, 2, 0));
        column.CreateElements();
        EXPECT_EQ(column.GetSize(), 0);
    }
}

} // namespace
