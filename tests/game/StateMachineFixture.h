#pragma once
// A built game (every desk and dialog made by the screen builder, no device) on a clock stepped by hand,
// its sounds recorded by name, its quits counted, and the options at known values.
#include "elements/QuestionBox.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/GameState.h"
#include "game/ScreenState.h"
#include "game/Settings.h"
#include "render/Timer.h"
#include "screens/EditName.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

class StateGame : public CGame
{
public:
    int quits = 0;

protected:
    void QuitFromGame() override { ++quits; }
};

class StateMachineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 1'000'000'000;
        TimerSetClock(TimerClock_t{[](int64_t& f) {
                                       f = 1'000'000'000;
                                       return true;
                                   },
                                   [] { return s_Now; }, [] { return static_cast<uint32_t>(s_Now / 1'000'000); }});
        m_Profile = (std::filesystem::temp_directory_path() /
                     ("state-machine-" + std::to_string(::getpid()) + ".ini")).string();
        std::filesystem::remove(m_Profile);
        SetSettingsProfilePath(m_Profile);
        g_FirstHint = 0;
        g_TutorPending = 0;
        g_ShowStoryPages = 1;
        g_StoryMode = 0;
        g_PushPull = 0;
        g_Speed = 0;
        g_StartPos = 0;
        g_OptionsShown = 0;
        const int keys[4] = {'Z', 'X', 'C', 'V'};
        std::copy(keys, keys + 4, g_KeyCodeColumn);
        game.OneTimeInit();
        game.GetSound().m_OnPlay = [this](const std::string& name, float, float, float) {
            sounds.push_back(name);
            return kNoSound;
        };
        Timer(TimerCommand::Reset);
    }
    void TearDown() override
    {
        SetSettingsProfilePath(std::string());
        std::filesystem::remove(m_Profile);
        TimerSetClock(TimerClock_t{});
        g_StoryMode = 0;
        g_PushPull = 0;
        g_TutorPending = 1;
        g_FirstHint = 1;
    }

    static void Advance(double seconds) { s_Now += static_cast<int64_t>(seconds * 1e9); }
    // Whether the application timer runs: its time moves on with the clock.
    static bool TimerRuns()
    {
        const float before = Timer(TimerCommand::AppTime);
        Advance(0.5);
        return Timer(TimerCommand::AppTime) - before > 0.25f;
    }

    // The letters of the active desks: Menu, Board, Instructions, Journey map, Tutorial, Story pages.
    std::string ActiveDesks() const
    {
        std::string letters;
        const CDesk* desks[] = {&game.m_DeskMenu, &game.m_DeskBoard, &game.m_DeskInstr,
                                &game.m_DeskMap,  &game.m_DeskTutor, &game.m_DeskHist};
        for (int i = 0; i < 6; ++i)
            if (desks[i]->m_bActive)
                letters += "MBIJTS"[i];
        return letters;
    }
    // The letters of the visible dialogs: Question box, Score board, name Entry, Options, Help panel.
    static std::string VisibleDialogs()
    {
        std::string letters;
        const CElement* dialogs[] = {g_pQuestionBox, g_pScoreBoard, g_pEditName, g_pOptions, g_pHelp};
        for (int i = 0; i < 5; ++i)
            if (dialogs[i] && dialogs[i]->m_bVisible)
                letters += "QSEOH"[i];
        return letters;
    }
    CElement* Lid() const { return game.m_DeskMenu.GetAt(0)->GetAt(0); }

    StateGame game;
    std::vector<std::string> sounds;

private:
    static inline int64_t s_Now = 0;
    std::string m_Profile;
};
