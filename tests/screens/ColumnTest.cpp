// The element column: ownership, renumbering, and passes that see elements appended while they run.
#include "LoggingElement.h"
#include "elements/Element.h"
#include "screens/ColumnE.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Null entries count towards GetSize, so the column holds four entries for two elements.
// FrameMoveAll and RenderAll step over the nulls and answer 0. DeleteAll destroys each real
// element once and empties the column, so a second DeleteAll logs nothing more.
TEST(ElementColumn, DeleteAllSkipsNullEntriesAndDestroysEveryElementOnce)
{
    std::vector<std::string> log;
    CColumnE column(nullptr, 6, 0);
    column.Add(std::make_unique<LoggingElement>(log, "a"));
    column.Add(nullptr);
    column.Add(std::make_unique<LoggingElement>(log, "b"));
    column.Add(nullptr);
    ASSERT_EQ(column.GetSize(), 4);
    // The passes step over the empty entries too.
    EXPECT_EQ(column.FrameMoveAll(), 0);
    EXPECT_EQ(column.RenderAll(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"move a", "move b", "draw a", "draw b"}));
    log.clear();
    column.DeleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b"}));
    EXPECT_EQ(column.GetSize(), 0);
    column.DeleteAll();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(column.FrameMoveAll(), 0);
    EXPECT_EQ(column.RenderAll(), 0);
}

TEST(ElementColumn, RenumberAfterStonesLeaveTheMiddle)
{
    std::vector<std::string> log;
    CColumnE column(nullptr, 6, 1);
    for (const char* name : {"s0", "s1", "s2", "s3", "s4"})
        column.Add(std::make_unique<LoggingElement>(log, name));
    // Taking out hands the stone over without destroying it; a builder's role index stays until renumbered.
    std::unique_ptr<CElement> taken = column.RemoveAt(1);
    // After the first removal the column is s0, s2, s3, s4, so position 2 is s3. Dropping the
    // returned pointer destroys it, which is the only destructor in the log; s4 now sits at
    // position 2 but still holds index 4.
    column.RemoveAt(2).reset();
    // A stale value far from any position shows that Renumber overwrites each index rather than
    // only closing gaps.
    column.GetAt(0)->m_nIndex = 40;
    EXPECT_EQ(log, std::vector<std::string>{"~s3"});
    EXPECT_EQ(column.GetAt(2)->m_nIndex, 4);
    column.Renumber();
    for (int i = 0; i < column.GetSize(); ++i)
        EXPECT_EQ(column.GetAt(i)->m_nIndex, i);
    // Renumber touches only elements still in the column, so the taken stone keeps its old index.
    EXPECT_EQ(taken->m_nIndex, 1);
}

TEST(ElementColumn, PassVisitsAnElementAppendedDuringIt)
{
    std::vector<std::string> log;
    CColumnE column(nullptr, 6, 7);
    auto first = std::make_unique<LoggingElement>(log, "first");
    // The spawn happens only while the column holds one element, so the spawned element's own move
    // adds nothing. It is still moved in the same pass, so the pass rereads the size as it goes.
    first->onMove = [&] {
        if (column.GetSize() == 1)
            column.Add(std::make_unique<LoggingElement>(log, "spawned"));
    };
    column.Add(std::move(first));
    column.FrameMoveAll();
    EXPECT_EQ(log, (std::vector<std::string>{"move first", "move spawned"}));
    EXPECT_EQ(column.GetAt(1)->m_nIndex, 1);
    EXPECT_EQ(column.GetAt(1)->m_pColumn, &column);
}

// A default column has no desk and type 0. Every out-of-range call throws before changing
// anything, so the size stays 1.
TEST(ElementColumn, PositionsOutsideTheArrayThrow)
{
    CColumnE column;
    EXPECT_EQ(column.m_pDesk, nullptr);
    EXPECT_EQ(column.m_nType, 0);
    EXPECT_THROW(column.GetAt(0), std::out_of_range);
    column.Add(std::make_unique<CElement>());
    EXPECT_THROW(column.GetAt(-1), std::out_of_range);
    EXPECT_THROW(column.GetAt(1), std::out_of_range);
    EXPECT_THROW(column.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(column.InsertAt(2, nullptr), std::out_of_range);
    EXPECT_EQ(column.GetSize(), 1);
}

} // namespace
