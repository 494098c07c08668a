// The desk: the columns of every desk mode, borrowed columns, and what an inactive or active desk runs.
#include "LoggingElement.h"
#include "elements/Element.h"
#include "game/GameOptions.h"
#include "screens/Desk.h"
#include "screens/DeskInstr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Columns = std::vector<std::pair<int, int>>;

// Lists the type and key of each column in order, and checks along the way that the column points
// back at this desk; a wrong back-pointer fails the test but the list is still returned.
Columns ColumnsOf(const CDesk& desk)
{
    Columns columns;
    for (int i = 0; i < desk.GetSize(); ++i) {
        columns.emplace_back(desk.GetAt(i)->m_nType, desk.GetAt(i)->m_nKey);
        EXPECT_EQ(desk.GetAt(i)->m_pDesk, &desk);
    }
    return columns;
}

TEST(Desk, BuildOfEveryMode)
{
    // One desk mode: the columns it should build, the index kept as the first gem column, and
    // where the extra column sits.
    struct Case_t
    {
        int mode;
        Columns columns;
        int firstGem;
        int extra; // position of the extra column, -1 for none
    };
    const Columns z5{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    // Instructions start with five (0, 0) columns and then the 18 listed ones, 23 in all: index 15
    // is the second {6, 0} and index 21 the second {6, 7}, which the case below expects as first
    // gem and extra column.
    Columns instructions = z5;
    for (auto c : Columns{{8, 0}, {9, 1}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {10, 5}, {6, 7}, {11, 2},
                          {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {12, 5}, {6, 7}, {15, 5}})
        instructions.push_back(c);
    // In modes 1, 3 and 5 the extra column is a {6, 7} column; modes 2 and 7 build nothing but
    // still report 1 as the first gem column.
    const Case_t cases[] = {
        {0, {{1, 0}, {2, 0}}, 1, -1},
        {1, {{3, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {4, 0}, {5, 0}, {6, 7}, {7, 8}, {23, 9}}, 1, 8},
        {3, instructions, 15, 21},
        {4, {{16, 0}, {17, 1}, {18, 2}, {19, 3}, {21, 4}, {22, 5}, {23, 6}}, 1, -1},
        {5, {{3, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {4, 0}, {6, 7}, {24, 8}, {23, 9}}, 1, 7},
        {6, {{25, 0}}, 1, -1},
        {2, {}, 1, -1},
        {7, {}, 1, -1},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.mode);
        CDesk desk;
        desk.m_nMode = c.mode;
        desk.Build();
        EXPECT_EQ(ColumnsOf(desk), c.columns);
        EXPECT_EQ(desk.m_nFirstGemColumn, c.firstGem);
        // A case with -1 expects a null extra column; otherwise the exact column object at that
        // index.
        EXPECT_EQ(desk.m_pExtraColumn, c.extra < 0 ? nullptr : desk.GetAt(c.extra));
        EXPECT_EQ(desk.m_pStyle, &g_PushPull);
        // Built again, the desk has the same columns, not twice as many.
        desk.Build();
        EXPECT_EQ(desk.GetSize(), static_cast<int>(c.columns.size()));
    }
}

TEST(Desk, BuildOfAnUnknownModeKeepsFirstGemAndExtraColumn)
{
    // Mode 1 builds 11 columns, so the extra column pointer is set before the unknown mode is
    // tried.
    CDesk desk;
    desk.m_nMode = 1;
    desk.Build();
    desk.m_nFirstGemColumn = 4;
    CColumnE* extra = desk.m_pExtraColumn;
    desk.m_nMode = 9;
    desk.Build();
    EXPECT_EQ(desk.GetSize(), 0);
    EXPECT_EQ(desk.m_nFirstGemColumn, 4);
    // The extra column was one of the deleted columns: the desk does not keep a pointer to it.
    EXPECT_NE(desk.m_pExtraColumn, extra);
    EXPECT_EQ(desk.m_pExtraColumn, nullptr);
}

TEST(Desk, InstructionDeskGivesBorrowedColumnsBack)
{
    std::vector<std::string> log;
    CDesk board;
    board.m_nMode = 1;
    board.Build();
    // The head-up display comes with its own elements; the gem column is empty.
    const int display = board.GetAt(0)->GetSize();
    board.GetAt(0)->Add(std::make_unique<LoggingElement>(log, "background"));
    board.GetAt(1)->Add(std::make_unique<LoggingElement>(log, "stone"));

    // An instruction desk that takes two of the board's columns in front of its own.
    CDeskInstr instructions;
    instructions.m_nMode = 3;
    instructions.Build();
    instructions.GetAt(5)->Add(std::make_unique<LoggingElement>(log, "frame"));
    instructions.InsertBorrowedAt(0, board.GetAt(0));
    instructions.InsertBorrowedAt(1, board.GetAt(1));
    // 23 built columns plus the 2 borrowed ones.
    ASSERT_EQ(instructions.GetSize(), 25);

    instructions.DeleteColumns();
    // Only the instruction desk's own element is destroyed; the borrowed columns go back to the
    // board with their elements still in them.
    EXPECT_EQ(log, std::vector<std::string>{"~frame"});
    EXPECT_EQ(instructions.GetSize(), 0);
    // The board still has the 11 columns mode 1 built.
    ASSERT_EQ(board.GetSize(), 11);
    EXPECT_EQ(board.GetAt(0)->GetSize(), display + 1);
    EXPECT_EQ(board.GetAt(1)->GetSize(), 1);

    // Any other desk deletes every column it holds.
    board.DeleteColumns();
    // The board's own columns are destroyed in column order, after the frame already logged.
    EXPECT_EQ(log, (std::vector<std::string>{"~frame", "~background", "~stone"}));
}

// A board desk that writes its rules to the same log as its elements.
class RuleLoggingDesk : public CDesk
{
public:
    explicit RuleLoggingDesk(std::vector<std::string>& log) : m_Log(log) {}
    // The three rule hooks only log, so the test can see when FrameMove calls them relative to the
    // elements.
    void RemoveMarked() override { m_Log.push_back("remove marked"); }
    void TransferStones() override { m_Log.push_back("transfer stones"); }
    void CollectMatches() override { m_Log.push_back("collect matches"); }

private:
    std::vector<std::string>& m_Log;
};

TEST(Desk, ActiveDeskRunsTheRulesBeforeAnyElementAndInactiveDeskNothing)
{
    std::vector<std::string> log;
    RuleLoggingDesk desk(log);
    desk.m_nMode = 1;
    desk.Build();
    desk.GetAt(0)->Add(std::make_unique<LoggingElement>(log, "background"));
    desk.GetAt(1)->Add(std::make_unique<LoggingElement>(log, "stone"));
    desk.GetAt(10)->Add(std::make_unique<LoggingElement>(log, "fade"));

    // Inactive: both calls return 0 and neither rules nor elements run.
    EXPECT_EQ(desk.FrameMove(), 0);
    EXPECT_EQ(desk.Render(), 0);
    EXPECT_TRUE(log.empty());

    desk.m_bActive = 1;
    desk.FrameMove();
    desk.Render();
    // Rules first, then every element moved in column order, then every element drawn in the same
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"remove marked", "transfer stones", "collect matches", "move background",
                                             "move stone", "move fade", "draw background", "draw stone",
                                             "draw fade"}));
}

TEST(Desk, DeleteColumnsRestartsTheClock)
{
    double now = 100.0;
    CDesk desk;
    desk.SetTimeSource([&] { return now; });
    // The clock counts from 100, so at 103 the desk time is 3.
    desk.Restart();
    now = 103.0;
    desk.Tick();
    EXPECT_FLOAT_EQ(desk.m_fAppTime, 3.0f);
    desk.DeleteColumns();
    now = 104.5;
    desk.Tick();
    // DeleteColumns restarted the clock at 103, so 104.5 reads as 1.5, and the clock is left
    // running.
    EXPECT_FLOAT_EQ(desk.m_fAppTime, 1.5f);
    EXPECT_EQ(desk.m_bRunning, 1);
}

} // namespace
