/*
 * Builds a started application whose view, an InputForm, writes each call the game receives (keys,
 * characters, state changes, commands, pause and resume, options, window and full-screen switches,
 * sound group pauses) to a game log kept apart from the shell's log. InputFixture installs a view
 * factory that creates the form and keeps raw pointers to it. It resets the cursor, logo and
 * dialog hot-spot globals before each test and clears the game log once start-up is over. Its
 * helpers send or pump messages through the fixture's window layer, post the full-screen toggle,
 * and put the program in full screen with every log emptied.
 */
#pragma once
// A started application whose game writes every call the window procedure, the mouse code and the
// window/full-screen switch make of it to a log of its own.
#include "ShellFixture.h"

#include "elements/DialogHotSpots.h"
#include "shell/FullscreenSwitch.h"
#include "shell/LogoBackground.h"
#include "shell/MouseInput.h"

#include <sstream>

class InputForm : public RecordingForm
{
public:
    // Both logs are held by reference and belong to the fixture, so they must outlive the form.
    InputForm(CallLog& log, CallLog& game) : RecordingForm(log), m_Game(game) {}

    int OnKeyDown(int key) override
    {
        m_Game.push_back("OnKeyDown " + std::to_string(key));
        return 0;
    }
    int OnChar(int character) override
    {
        m_Game.push_back("OnChar " + std::to_string(character));
        return 0;
    }
    void SetState(int state) override
    {
        m_Game.push_back("SetState " + std::to_string(state));
        CGame::SetState(state);
    }
    void OnCommand(int command) override
    {
        m_Game.push_back("OnCommand " + std::to_string(command));
        CGame::OnCommand(command);
    }
    void Pause(bool pause) override
    {
        m_Game.push_back(pause ? "Pause" : "Resume");
        CGame::Pause(pause);
    }
    void LoadOptions() override { m_Game.push_back("LoadOptions"); }
    void SaveOptions() override { m_Game.push_back("SaveOptions"); }
    void GoWindowed() override
    {
        m_Game.push_back("GoWindowed");
        RecordingForm::GoWindowed();
    }
    int32_t GoFullscreen() override
    {
        m_Game.push_back("GoFullscreen");
        return RecordingForm::GoFullscreen();
    }
    // Both renders run, and the value returned is CGame's.
    int Render() override
    {
        RecordingForm::Render();
        return CGame::Render();
    }
    int GetScore() const override { return score; }

    int score = 0;

private:
    CallLog& m_Game;
};

class InputFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The view is only made during the application's start-up, so form and input stay null
        // until Start runs.
        app->m_CreateView = [this] {
            auto view = std::make_unique<InputForm>(log, game);
            form = view.get();
            input = view.get();
            // Sound engine stops go to the shell log, while group pauses and resumes go to the
            // game log.
            view->GetSound().m_OnEngineStopped = [this] { log.push_back("sound engine stopped"); };
            view->GetSound().m_OnGroupPause = [this](bool pause, int group) {
                game.push_back((pause ? "PauseGroup " : "ResumeGroup ") + std::to_string(group));
            };
            return std::unique_ptr<CAppForm>(std::move(view));
        };
        // These globals outlive a test, so they are reset before each start so that one test's
        // cursor, logo or hot spots cannot reach the next.
        g_LastCursorId = 0;
        g_LogoBitmap.reset();
        ClearDialogHotSpots();
    }

    void TearDown() override
    {
        ShellFixture::TearDown();
        g_IntroPlaying = 0;
        g_FullscreenActive = g_ResumePending = g_bMinimizePaused = 0;
        g_LogoBitmap.reset();
    }

    void Start()
    {
        ShellFixture::Start();
        // Calls the game received during start-up are dropped, so a test sees only the calls it
        // causes.
        game.clear();
    }

    // Sets the game's state without logging it.
    void State(int state) { input->CGame::SetState(state); }

    // The program in full screen, as a successful toggle leaves it; the logs start empty.
    void GoFullscreen()
    {
        // Calls CAppForm's own switch and not the InputForm override, so the game log gets no
        // GoFullscreen entry. The switch must return 0 and leave the popup shown.
        ASSERT_EQ(input->CAppForm::GoFullscreen(), 0);
        ASSERT_FALSE(input->IsWindowed());
        ASSERT_TRUE(layer.popupVisible);
        log.clear();
        game.clear();
        layer.calls.clear();
        switchSleeps.clear();
    }

    intptr_t Send(WindowHandle_t window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        return layer.SendMessage(window, message, wParam, lParam);
    }
    // Handles every queued message, as the loop would between two idle passes.
    void Pump()
    {
        WindowMessage_t message;
        while (layer.PeekMessage(message, true))
            layer.DispatchMessage(message);
    }
    void Toggle() { Send(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand); }

    CallLog game;
    InputForm* input = nullptr;
};
