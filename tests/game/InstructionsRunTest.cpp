// The instructions screen as the game opens it with F1 from the main menu and from a game: the show runs
// over the layers it borrows, the help panel's About page holds it, and closing gives the screen back.
#include "StateMachineFixture.h"

#include "screens/DeskInstr.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kF1 = 0x70;

class InstructionsRun : public StateMachineFixture
{
protected:
    // Frames of the screen, 1/64 s apart, as the game step runs them in states 13, 17 and 18.
    void Frames(double seconds)
    {
        const long frames = std::lround(seconds * 64.0);
        for (long i = 0; i < frames; ++i) {
            Advance(1.0 / 64.0);
            desk.FrameMove();
        }
    }
    // The desk's own layers, and a null for each placeholder (those are made afresh at every closing).
    static std::vector<CColumnE*> Layers(const CDesk& d)
    {
        std::vector<CColumnE*> layers;
        for (int i = 0; i < d.GetSize(); ++i)
            layers.push_back(d.GetAt(i)->m_nType == 0 ? nullptr : d.GetAt(i));
        return layers;
    }
    // The kinds in the first page's centre column, bottom first.
    std::vector<int> FirstPageCentre() const
    {
        std::vector<int> kinds;
        for (int i = 0; i + 1 < desk.GetSize(); ++i) {
            if (desk.GetAt(i)->m_nType != 9)
                continue;
            const CColumnE& centre = *desk.GetAt(i + 1);
            for (int j = 0; j < centre.GetSize(); ++j)
                kinds.push_back(centre.GetAt(j)->m_nKind);
        }
        return kinds;
    }

    CDeskInstr& desk = game.m_DeskInstr;
};

TEST_F(InstructionsRun, F1OpensTheShowAndClosingGivesTheScreenBack)
{
    for (int from : {MainMenu, Playing}) {
        SCOPED_TRACE(from);
        game.SetState(from);
        const std::vector<CColumnE*> before = Layers(desk);
        const std::string active = ActiveDesks();
        game.OnKeyDown(kF1);
        ASSERT_EQ(game.m_nState, HelpPanel);
        ASSERT_TRUE(g_pHelp->m_bVisible);
        ASSERT_EQ(ActiveDesks(), "I");
        EXPECT_EQ(FirstPageCentre(), (std::vector<int>{1, 1, 2}));

        // Under the Help text the show runs: the first page's press collects its run by 8 s.
        Frames(8.0);
        EXPECT_EQ(FirstPageCentre(), std::vector<int>{2});
        EXPECT_TRUE(desk.m_pFrame->m_bVisible);

        // The About text holds it, frame hidden.
        g_pHelp->m_nPage = 1;
        Frames(0.25);
        const float held = desk.m_fAppTime;
        Frames(2.0);
        EXPECT_EQ(desk.m_fAppTime, held);
        EXPECT_FALSE(desk.m_pFrame->m_bVisible);

        // Leaving with About up: back where F1 was pressed, with the same layers, the clock stopped and no
        // pause left over.
        g_pHelp->Hide();
        EXPECT_EQ(game.m_nState, from);
        EXPECT_EQ(Layers(desk), before);
        EXPECT_EQ(ActiveDesks(), active);
        EXPECT_EQ(desk.m_nPauseDepth, 0);
        Advance(1.0);
        EXPECT_EQ(desk.Command(5), held);

        // The next opening starts the show from 0.
        game.OnKeyDown(kF1);
        ASSERT_EQ(game.m_nState, HelpPanel);
        Frames(0.5);
        EXPECT_EQ(desk.m_fAppTime, 0.5f);
        EXPECT_TRUE(desk.m_pFrame->m_bVisible);
        g_pHelp->Hide();
        EXPECT_EQ(game.m_nState, from);
        EXPECT_EQ(Layers(desk), before);
    }
}

} // namespace
