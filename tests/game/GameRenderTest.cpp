// The game's frame drawing and device objects: the fixed order of the desks and dialogs, the first frame
// that only clears, a scene that cannot begin, and what a device change gives back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/QuestionBox.h"
#include "game/FullscreenState.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "platform/fs/AppFolder.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"
#include "tests/render/TextureTestSupport.h"
#include "tests/screens/LoggingElement.h"

namespace {

// A dialog of the program's own class whose drawing only writes its name to the log.
template <class Dialog>
class LoggedDialog : public Dialog
{
public:
    // Holds a reference to the fixture's log, which is declared before the dialogs and so outlives
    // them; the dialog starts hidden so each test shows only the ones it sets visible.
    LoggedDialog(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name))
    {
        this->m_bVisible = 0;
    }
    // Replaces the dialog's own drawing, so the order of the log's entries is exactly the order in
    // which the frame calls each dialog.
    int Render() override
    {
        m_Log.push_back("draw " + m_Name);
        return 0;
    }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Builds a game whose six desks, four dialogs and four help icons each log their name when drawn,
// and installs the dialogs and icons in the globals the frame reads them from.
class GameRender : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // Cleared so that the first Render of every test is the clearing-only frame; three blend
        // stages give stages 1 and 2 for the second frame's checks.
        g_FirstFrameDone = 0;
        g_ResumePending = 0;
        g_MaxBlendStages = 3;
        // The device has to exist before InitDeviceObjects receives it at the end of the set-up.
        dev.Create();
        const std::pair<CDesk*, const char*> desks[] = {
            {&game.m_DeskMenu, "menu"}, {&game.m_DeskBoard, "board"}, {&game.m_DeskInstr, "instr"},
            {&game.m_DeskMap, "map"},   {&game.m_DeskTutor, "tutor"}, {&game.m_DeskHist, "hist"}};
        // One column per desk, holding a logging element named after it, so drawing an active desk
        // logs, for example, "draw map".
        for (auto [desk, name] : desks) {
            // The instructions desk takes its leading columns of other types for borrowed ones and leaves
            // them to their owner; type 8 is its own.
            auto column = std::make_unique<CColumnE>(desk, desk == &game.m_DeskInstr ? 8 : 2, 0);
            column->InsertAt(0, std::make_unique<LoggingElement>(log, name));
            desk->Add(std::move(column));
        }
        // Raw pointers to fixture members; TearDown nulls them again before the members are
        // destroyed.
        g_pHelp = &help;
        g_pOptions = &options;
        g_pScoreBoard = &scores;
        g_pQuestionBox = &question;
        // The vector owns the icons and the globals only point at them, so a test that frees one
        // must also null its slot.
        for (int i = 0; i < 4; ++i) {
            icons.push_back(std::make_unique<LoggingElement>(log, "icon" + std::to_string(i)));
            g_pHelpIcons[i] = icons.back().get();
        }
        game.InitDeviceObjects(0, dev.Device());
        // Emptied after the device set-up so each test sees only what its own frames log and call.
        log.clear();
        dev.fake->calls.clear();
    }
    void TearDown() override
    {
        g_pHelp = nullptr;
        g_pOptions = nullptr;
        g_pScoreBoard = nullptr;
        g_pQuestionBox = nullptr;
        for (CElement*& icon : g_pHelpIcons)
            icon = nullptr;
        g_ResumePending = 0;
        ResetTextureStageSettings();
        TextureTest::TearDown();
    }
    // Switches every desk off before switching the listed ones on, so each call replaces the
    // active set: Show({menu}) after all six leaves only the menu.
    void Show(const std::vector<CDesk*>& active)
    {
        for (CDesk* desk : {static_cast<CDesk*>(&game.m_DeskMenu), static_cast<CDesk*>(&game.m_DeskBoard),
                            static_cast<CDesk*>(&game.m_DeskInstr), static_cast<CDesk*>(&game.m_DeskMap),
                            static_cast<CDesk*>(&game.m_DeskTutor), static_cast<CDesk*>(&game.m_DeskHist)})
            desk->m_bActive = 0;
        for (CDesk* desk : active)
            desk->m_bActive = 1;
    }
    // The second frame of the run: the first only clears.
    std::vector<std::string> DrawSecondFrame()
    {
        // The first Render sets g_FirstFrameDone and draws no desk; its log is dropped so only the
        // second frame's drawing is returned.
        EXPECT_EQ(game.Render(), gfx::S_OK);
        log.clear();
        EXPECT_EQ(game.Render(), gfx::S_OK);
        return log;
    }

    texturetest::DeviceRig dev;
    std::vector<std::string> log;
    CGame game;
    LoggedDialog<CHelp> help{log, "help"};
    LoggedDialog<COControls> options{log, "options"};
    LoggedDialog<CScoreBoard> scores{log, "scores"};
    LoggedDialog<CElement> question{log, "question"};
    std::vector<std::unique_ptr<LoggingElement>> icons;
};

using Kinds = std::vector<gfx::FakeCall_t::Kind_e>;

// Lists the kinds of the recorded device calls in the order the fake received them.
Kinds CallKinds(const gfx::FakeDriverFactory_t& fake)
{
    Kinds kinds;
    for (const gfx::FakeCall_t& call : fake.calls)
        kinds.push_back(call.kind);
    return kinds;
}

TEST_F(GameRender, FirstFrameOnlyClearsTheSecondDrawsTheDesks)
{
    Show({&game.m_DeskMenu, &game.m_DeskBoard});
    EXPECT_EQ(game.Render(), gfx::S_OK);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CallKinds(*dev.fake),
              (Kinds{gfx::FakeCall_t::Clear, gfx::FakeCall_t::BeginScene, gfx::FakeCall_t::EndScene}));
    const gfx::FakeCall_t& clear = dev.fake->calls[0];
    // Both target and depth are cleared, to colour 0 and the far depth 1.0.
    EXPECT_EQ(clear.flags, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER);
    EXPECT_EQ(clear.color, 0u);
    EXPECT_EQ(clear.z, 1.0f);
    EXPECT_EQ(g_FirstFrameDone, 1);

    log.clear();
    EXPECT_EQ(game.Render(), gfx::S_OK);
    // Board before menu whatever order Show used: the frame walks the desks in its own fixed
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"draw board", "draw menu"}));
    // The frame's blending and the stages above the first switched off.
    uint32_t value = 0;
    dev.Device()->GetRenderState(gfx::RS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    dev.Device()->GetRenderState(gfx::RS_DESTBLEND, &value);
    EXPECT_EQ(value, uint32_t{gfx::BLEND_INVSRCALPHA});
    dev.Device()->GetTextureStageState(2, gfx::TSS_COLOROP, &value);
    EXPECT_EQ(value, uint32_t{gfx::TOP_DISABLE});
    dev.Device()->GetTextureStageState(1, gfx::TSS_ALPHAOP, &value);
    EXPECT_EQ(value, uint32_t{gfx::TOP_DISABLE});
}

TEST_F(GameRender, DesksInTheirFixedOrderWithTheOptionsRightAfterAnActiveBoard)
{
    Show({&game.m_DeskMenu, &game.m_DeskBoard, &game.m_DeskInstr, &game.m_DeskMap, &game.m_DeskTutor,
          &game.m_DeskHist});
    options.m_bVisible = 1;
    EXPECT_EQ(DrawSecondFrame(),
              (std::vector<std::string>{"draw board", "draw options", "draw tutor", "draw hist", "draw map",
                                        "draw menu", "draw instr"}));

    // Hidden options, or options over an inactive board, are not drawn by the frame.
    options.m_bVisible = 0;
    log.clear();
    game.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"draw board", "draw tutor", "draw hist", "draw map", "draw menu",
                                             "draw instr"}));
    options.m_bVisible = 1;
    Show({&game.m_DeskMenu});
    log.clear();
    game.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"draw menu"}));
}

TEST_F(GameRender, AwayFromTheBoardTheDialogsComeOnTopWithTheHelpPanelTwice)
{
    Show({&game.m_DeskMap});
    help.m_bVisible = 1;
    scores.m_bVisible = 1;
    question.m_bVisible = 1;
    icons[2].reset(); // an icon that does not exist is left out
    // The global is nulled together with the reset so the frame sees the gap and skips icon 2
    // rather than reaching a freed element.
    g_pHelpIcons[2] = nullptr;
    // The help panel and its icons come once after the desks and again after the score board and
    // question box: map, help with icons, scores, question, help with icons.
    EXPECT_EQ(DrawSecondFrame(),
              (std::vector<std::string>{"draw map", "draw help", "draw icon0", "draw icon1", "draw icon3",
                                        "draw scores", "draw question", "draw help", "draw icon0", "draw icon1",
                                        "draw icon3"}));

    // Hidden dialogs are not drawn; on the board, the board draws them itself.
    help.m_bVisible = 0;
    log.clear();
    game.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"draw map", "draw scores", "draw question"}));
    Show({&game.m_DeskBoard});
    log.clear();
    game.Render();
    // Scores and question are still visible, but with the board active the frame leaves them to
    // the board's own drawing, which the logging element does not do.
    EXPECT_EQ(log, (std::vector<std::string>{"draw board"}));
}

TEST_F(GameRender, ASceneThatCannotBeginDrawsNothingAndKeepsThePendingResume)
{
    Show({&game.m_DeskMenu});
    game.Render();
    // One pause is held and a resume is pending when the scene fails to begin.
    game.Pause(true);
    g_ResumePending = 1;

    dev.fake->beginSceneResult = gfx::E_FAIL;
    dev.fake->calls.clear();
    log.clear();
    // The begin failure is returned as it is; nothing is drawn, EndScene is not called, and the
    // pending resume and the pause both survive.
    EXPECT_EQ(game.Render(), gfx::E_FAIL);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dev.fake->Count(gfx::FakeCall_t::EndScene), 0);
    EXPECT_EQ(g_ResumePending, 1);
    EXPECT_EQ(game.GetPauseCount(), 1);

    // The next frame that begins resumes the game, once.
    dev.fake->beginSceneResult = gfx::S_OK;
    EXPECT_EQ(game.Render(), gfx::S_OK);
    EXPECT_EQ(g_ResumePending, 0);
    EXPECT_EQ(game.GetPauseCount(), 0);
    // With no resume pending any more, a fresh pause survives the next frame: the count stays 1.
    game.Pause(true);
    game.Render();
    EXPECT_EQ(game.GetPauseCount(), 1);
}

TEST_F(GameRender, ScoreIsTruncated)
{
    game.m_dScore = 1234.99;
    // The double score is cut to its integer part, 1234.99 giving 1234.
    EXPECT_EQ(game.GetScore(), 1234);
    game.m_nState = 21;
    EXPECT_EQ(game.GetState(), 21);
}

} // namespace
