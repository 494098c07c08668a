// The options dialog of the whole game (its data, its software-drawn frames) in a real window on an X
// server, in a window and in full screen: the real pointer, moved down the dialog, hovers each row in
// turn; a press acts where it lands even when the pointer left another row within the same frame; a
// click on Music and then a click on Ok close the dialog with Music changed and saved.
#include "elements/DialogHotSpots.h"
#include "game/FullscreenState.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "platform/fs/AppFolder.h"
#include "screens/OControls.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/MediaSession.h"
#include "tests/game/OptionGlobals.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/realgame/RealGameTest.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>


namespace {

class OptionsPointer : public RealGameTest<::testing::TestWithParam<bool>>
{
protected:
    void SetUp() override
    {
        StartGame();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == MainMenu && g_pOptions; }));
        // Full screen as the toggle key makes it.
        if (GetParam())
            GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0);
        view = GetParam() ? kPopupWindow : kViewWindow;
        ASSERT_TRUE(PumpUntil([this] {
            const WindowRect_t r = GetWindowLayer().GetWindowRect(view);
            return GetWindowLayer().IsWindowVisible(view) && (GetParam() ? r.Width() > 800 : r.Width() == 800);
        }));
        Pump(std::chrono::milliseconds(300));
    }

    void TearDown() override { StopGame(); }

    void Pump(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            Step();
    }
    // Moves the real pointer to a point of the dialog's 512 x 512 design space.
    void Warp(int designX, int designY)
    {
        const WindowRect_t r = GetWindowLayer().GetWindowRect(view);
        XWarpPointer(X(), 0, DefaultRootWindow(X()), 0, 0, 0, 0, r.left + designX * r.Width() / 512 + r.Width() / 1024,
                     r.top + designY * r.Height() / 512 + r.Height() / 1024);
        XSync(X(), False);
    }
    // Moves the pointer and lets the game see the move and draw a frame.
    void PointAt(int designX, int designY)
    {
        Warp(designX, designY);
        // The move reaches the window's queue, then one frame finds the hovered row.
        for (int i = 0; i < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
    }
    // Moves the pointer and presses there in one motion: the game handles the move and the press with
    // no frame drawn between them. True once the press has been handled.
    bool MoveAndClick(int designX, int designY)
    {
        Warp(designX, designY);
        if (std::system("xdotool click 1") != 0)
            return false;
        WindowLayer_t& layer = GetWindowLayer();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            WindowMessage_t m;
            while (layer.PeekMessage(m, true)) {
                layer.DispatchMessage(m);
                if (m.message == WM_LBUTTONDOWN)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A click where the pointer is; true once the game has done what it should with it.
    bool Click(const std::function<bool()>& done)
    {
        return std::system("xdotool click 1") == 0 && PumpUntil(done);
    }

    WindowHandle_t view = kViewWindow;
};

TEST_P(OptionsPointer, RowsFollowThePointerAPressActsWhereItLandsAndOkKeepsTheChange)
{
    g_pGame->SetState(OptionsFromMenu);
    ASSERT_TRUE(PumpUntil([] { return g_pOptions->m_bVisible != 0; }));

    // Down the middle of the dialog: each row is hovered in turn, from the first to the last.
    std::map<int, int> rowAt; // row -> a design y inside it
    int last = -1;
    for (int y = 96; y < 416; y += 6) {
        PointAt(256, y);
        const int row = g_pOptions->m_nRow;
        if (row < 0)
            continue;
        EXPECT_GE(row, last) << "y " << y;
        last = row;
        rowAt.emplace(row, y);
    }
    ASSERT_EQ(rowAt.size(), static_cast<size_t>(COControls::kRowCount));
    const int okX = (g_rcYes.left + g_rcYes.right) / 2;
    const int okY = (g_rcYes.top + g_rcYes.bottom) / 2;

    // Pointed at for a while, Music is the hovered row; a quick move onto Sound FX and a press there
    // switch Sound FX, not Music.
    PointAt(256, rowAt.at(COControls::RowMusic));
    ASSERT_EQ(g_pOptions->m_nRow, COControls::RowMusic);
    ASSERT_EQ(g_pOptions->m_Options[COControls::RowMusic], 1);
    const int soundFX = 1 - g_pOptions->m_Options[COControls::RowSoundFX];
    ASSERT_TRUE(MoveAndClick(256, rowAt.at(COControls::RowSoundFX)));
    EXPECT_EQ(g_pOptions->m_Options[COControls::RowSoundFX], soundFX);
    EXPECT_EQ(g_pOptions->m_Options[COControls::RowMusic], 1);
    // From Music straight onto Ok: Ok it is, and Music stays on.
    PointAt(256, rowAt.at(COControls::RowMusic));
    ASSERT_EQ(g_pOptions->m_nRow, COControls::RowMusic);
    ASSERT_TRUE(MoveAndClick(okX, okY));
    EXPECT_EQ(g_pOptions->m_Options[COControls::RowMusic], 1);
    ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == MainMenu; }));
    EXPECT_EQ(g_pOptions->m_bVisible, 0);
    EXPECT_EQ(g_Music, -2);
    EXPECT_EQ(g_SoundFX, -1 - soundFX);

    g_pGame->SetState(OptionsFromMenu);
    ASSERT_TRUE(PumpUntil([] { return g_pOptions->m_bVisible != 0; }));
    // A click on Music turns it off; the pointer then goes to Ok, which leaves every row.
    PointAt(256, rowAt.at(COControls::RowMusic));
    ASSERT_EQ(g_pOptions->m_nRow, COControls::RowMusic);
    ASSERT_EQ(g_pOptions->m_Options[COControls::RowMusic], 1);
    ASSERT_TRUE(Click([] { return g_pOptions->m_Options[COControls::RowMusic] == 0; }));
    EXPECT_EQ(g_pOptions->m_nRow, COControls::RowMusic);
    PointAt(okX, okY);
    EXPECT_EQ(g_pOptions->m_nRow, -1);
    ASSERT_TRUE(Click([] { return g_pGame->GetState() == MainMenu; }));
    EXPECT_EQ(g_pOptions->m_bVisible, 0);
    EXPECT_EQ(g_pOptions->m_Options[COControls::RowMusic], 0);
    EXPECT_NE(ReadFile(profile).find("\nMusic=-1\n"), std::string::npos) << ReadFile(profile);
}

INSTANTIATE_TEST_SUITE_P(WindowAndFullScreen, OptionsPointer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FullScreen" : "Window"; });

} // namespace
