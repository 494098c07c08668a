#pragma once
// A game with its board desk built and active, its clock stepped by hand at a fixed 1/64 s, its sounds
// recorded by name, and the board's program-wide values fresh.
#include "core/Random15.h"
#include "elements/Element.h"
#include "elements/SoundIds.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "game/GameOptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class BoardFixture : public ::testing::Test
{
protected:
    static constexpr double kDt = 1.0 / 64.0;
    static constexpr float kColumnX[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479168f};

    struct Sound_t
    {
        std::string name;
        float x, y;
        SoundHandle_t handle;
    };

    void SetUp() override
    {
        ResetBoardPlayState();
        SeedRand15(1);
        sounds.clear();
        stopped.clear();
        moved.clear();
        game.m_dScore = 0.0;
        game.m_nLevel = 0;
        game.m_nState = 8;
        for (int& pending : board.m_nPendingMoves)
            pending = 0;
        m_SavedStyle = g_PushPull;
        m_SavedStory = g_StoryMode;
        g_StoryMode = 0;
        game.m_Texts[0] = "Level %d!";
        game.m_Texts[26] = "CONGRATULATIONS";
        game.m_Texts[27] = "GREAT SPEED";
        game.m_Texts[28] = "WOW YOU ARE FAST";
        game.GetSound().m_OnPlay = [this](const std::string& name, float x, float y, float) {
            sounds.push_back({name, x, y, ++m_LastHandle});
            return m_LastHandle;
        };
        game.GetSound().m_OnStop = [this](SoundHandle_t h) { stopped.push_back(h); };
        game.GetSound().m_OnSetPosition = [this](SoundHandle_t h, float, float, float) { moved.push_back(h); };
        Prepare(board, 1);
    }
    void TearDown() override
    {
        // The game is destroyed after the recorders below it, and its elements still stop their held sounds.
        game.GetSound().m_OnPlay = nullptr;
        game.GetSound().m_OnStop = nullptr;
        game.GetSound().m_OnSetPosition = nullptr;
        g_PushPull = m_SavedStyle;
        g_StoryMode = m_SavedStory;
        ResetBoardPlayState();
    }

    // Builds a desk of a mode, active, on the hand-stepped clock.
    void Prepare(CDesk& desk, int mode)
    {
        desk.m_nMode = mode;
        desk.Build();
        desk.m_bActive = 1;
        desk.SetTimeSource([this] { return m_dClock; });
        desk.Restart();
        desk.Tick();
    }

    // Frames of the desks: each advances the clock by dt (0 keeps it), ticks and moves the desk.
    void Step(int frames = 1, double dt = kDt) { StepDesk(board, frames, dt); }
    void StepDesk(CDesk& desk, int frames, double dt = kDt)
    {
        for (int i = 0; i < frames; ++i) {
            m_dClock += dt;
            desk.Tick();
            desk.FrameMove();
        }
    }
    void AdvanceClock(double dt = kDt) { m_dClock += dt; }
    // Steps until a condition holds; false when it does not within the given frames.
    template <class Condition>
    bool StepUntil(Condition done, int frames = 2000)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    CColumnE& Gem(int key, CDesk* desk = nullptr)
    {
        CDesk& d = desk ? *desk : board;
        return *d.GetAt(d.m_nFirstGemColumn + key);
    }
    CColumnE& Extra(CDesk* desk = nullptr) { return *(desk ? desk : &board)->m_pExtraColumn; }

    // Stones resting in a column, bottom up, each at its regular height.
    void Stack(int key, const std::vector<int>& kinds, CDesk* desk = nullptr)
    {
        CColumnE& column = Gem(key, desk);
        for (int kind : kinds) {
            auto stone = std::make_unique<CElement>(&column, kind, 0);
            const int index = column.GetSize();
            stone->m_vPos = Vec3{kColumnX[key], static_cast<float>(index + 1) * 10.0f - 92.0f, 0.0f};
            column.Add(std::move(stone));
        }
    }
    std::vector<int> Kinds(const CColumnE& column)
    {
        std::vector<int> kinds;
        for (int i = 0; i < column.GetSize(); ++i)
            kinds.push_back(column.GetAt(i)->m_nKind);
        return kinds;
    }
    // The floating texts of a desk's extra column, newest first.
    std::vector<CElement*> Popups(CDesk* desk = nullptr)
    {
        std::vector<CElement*> popups;
        CColumnE& extra = Extra(desk);
        for (int i = 0; i < extra.GetSize(); ++i) {
            if (extra.GetAt(i)->m_nKind == -1)
                popups.push_back(extra.GetAt(i));
        }
        return popups;
    }
    static std::string SoundName(int id)
    {
        const std::string file = g_SoundIdFiles[id];
        return file.substr(0, file.size() - 4);
    }
    std::vector<std::string> SoundNames()
    {
        std::vector<std::string> names;
        for (const Sound_t& s : sounds)
            names.push_back(s.name);
        return names;
    }
    // What the key handling does with column key k: the pending move counts only while the stone it will
    // move lies below y 75.
    void PressKey(int k)
    {
        const int* pending = board.m_nPendingMoves;
        CElement* stone = nullptr;
        if (g_PushPull == 0 || g_PushPull == -1) {
            CColumnE& outer = Gem(k);
            if (pending[k] < outer.GetSize())
                stone = outer.GetAt(pending[k]);
        } else {
            const int sum = pending[1] + pending[2] + pending[3] + pending[4];
            if (sum < Gem(0).GetSize())
                stone = Gem(0).GetAt(sum);
        }
        if (stone && stone->m_vPos.y < 75.0f)
            ++board.m_nPendingMoves[k];
    }

    CGame game;
    CDesk& board = game.m_DeskBoard;
    std::vector<Sound_t> sounds;
    std::vector<SoundHandle_t> stopped;
    std::vector<SoundHandle_t> moved;

private:
    double m_dClock = 100.0;
    SoundHandle_t m_LastHandle = 0;
    int m_SavedStyle = 0;
    int m_SavedStory = 0;
};
