// The per-frame game step: requested state changes, the desk clocks and the desks of the current screen,
// and while a game is played the rules above the board: the journey target, the drops (level, interval,
// stone kind and column from the three random streams), the column alarms and the empty-centre bonus.
#include "game/Game.h"

#include "core/Random15.h"
#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "elements/ScoringColumn.h"
#include "elements/StoneKinds.h"
#include "game/BoardPlayState.h"
#include "game/GameOptions.h"
#include "game/GameStepState.h"
#include "game/RandomStreams.h"
#include "game/ScreenState.h"
#include "render/Timer.h"

#include <algorithm>
#include <memory>

float g_DropInterval = 1.5f;
// Entries 3 to 8 are blended toward the next one by the fractional level; entry 9 is used as it
// stands.
const float g_DropIntervals[10] = {1.5f,       1.3f,       1.1f,       1.3f,       1.0681431f,
                                   0.8776383f, 0.7211103f, 0.5924992f, 0.4868261f, 0.4f};
int g_ForcedDrops = 0;
int g_ForcedDropKey = 0;
int g_CentrePeak = 0;
int g_BonusPraise = 0;

namespace {

// Level k needs (k + 1) × 300 points beyond level k − 1, so levels start at 300, 900 and 1800, and
// level 9 at 13500.
constexpr float kLevelScoreStep = 300.0f;
// The top of an outer column's allowed height, in world units.
constexpr float kOverHeight = 82.3046875f;

bool InstructionsOrHelp(int state)
{
    return state == Instructions || state == InstructionsAlt || state == HelpPanel;
}

// Outside play, FrameMove moves the board only in these states; in Playing, PlayStep moves it
// after the drop.
bool BoardMovesIn(int state)
{
    // The board's fade-out, its fade-in and the trophy's flight.
    return state == BoardFadeOutToMap || state == BoardFadeIn || state == TrophyAward;
}

// The levels of a journey leg: level L once the score is within K of the leg's target, by journey point.
struct StoryLevel_t
{
    int point, within, level;
};
// Example: at point 7 with a target of 5000, the value is 3 from a score of 4600 on and 0 below
// it. A point missing here, such as 5, gives 0, which keeps the current level.
constexpr StoryLevel_t kStoryLevels[] = {
    {1, 100, 1},   {2, 200, 2},   {3, 300, 3},   {4, 400, 4},   {6, 200, 2},    {7, 400, 3},    {8, 600, 4},
    {9, 800, 5},   {11, 300, 3},  {12, 600, 4},  {13, 900, 5},  {14, 1200, 6},  {16, 400, 4},   {17, 800, 5},
    {18, 1200, 6}, {19, 1600, 7}, {20, 2000, 8}, {22, 500, 5},  {23, 1000, 6},  {24, 1500, 7},  {25, 2000, 8}};

bool StoryMode()
{
    return g_StoryMode == 1;
}

// The style whose drops fall into the outer columns (they are forced into them in turn at a start);
// the other style drops everything into the centre.
bool DropsIntoOuterColumns(int style)
{
    return IsCollectStyle(style);
}

void PlayOnce(int soundId)
{
    CElement sound;
    sound.PlaySound(soundId);
}

// The gem column of a key on the board, or null when the board has none there.
CColumnE* GemColumn(CDesk& board, int key)
{
    const int position = board.m_nFirstGemColumn + key;
    if (position < 0 || position >= board.GetSize())
        return nullptr;
    CColumnE* column = board.GetAt(position);
    return column->m_nType == kGemColumnType ? column : nullptr;
}

float QuickStartLevelValue(int score)
{
    float s = static_cast<float>(score);
    int k = 0;
    // Example: 1000 loses 300 and then 600, leaving 100 at k = 2, which gives 2 + 100/900 ≈ 2.11;
    // from 16500 points the value is 9.0.
    while (k < 10 && s - (k + 1) * kLevelScoreStep >= 0.0f) {
        s -= (k + 1) * kLevelScoreStep;
        ++k;
    }
    return k < 10 ? static_cast<float>(k) + s / ((k + 1) * kLevelScoreStep) : 9.0f;
}

float StoryLevelValue(int point, double target, int score)
{
    for (const StoryLevel_t& row : kStoryLevels) {
        if (row.point == point)
            return static_cast<float>(target) - static_cast<float>(row.within) <= static_cast<float>(score)
                       ? static_cast<float>(row.level)
                       : 0.0f;
    }
    return 0.0f;
}

void ShowSilenced(CElement* alarm, bool show)
{
    if (!alarm)
        return;
    if (!show)
        alarm->StopSound();
    alarm->m_bVisible = show ? 1 : 0;
}

} // namespace

int ClampLevel(int level)
{
    return std::clamp(level, 0, 9);
}

int JourneyPointNumber(const CDeskMap& map)
{
    int p = map.m_nPoint;
    // Never adds index 0 or anything past 9; example: track 3, point 2 and 5 points each on tracks
    // 1 and 2 give 12.
    for (int track = 1; track < map.m_nTrack && track <= 9; ++track)
        p += map.m_nTrackPoints[track];
    return p;
}

int SpecialStoneKind(int r, int level)
{
    // One r in m is special: m is 40 at level 0 and falls to 13 at level 9.
    const int m = 40 - 3 * level;
    if (m <= 0 || r % m != 0)
        return -1;
    // Values 0 to 16383, including 0, give the joker; below level 3 the upper half splits into
    // kind 6 (16384 to 24575) and kind 7.
    if (r < 16384)
        return kJoker;
    int kind = 0;
    if (level < 3)
        kind = 6 + ((2 * r - 32768) >> 14);
    else
        kind = static_cast<int>(((level - 3) / 6.0 + 2.0) * (r - 16384) / 16384.0 + 5.0 + 1.0);
    return std::min(kind, 8);
}

std::array<int, 4> DropWeights(const std::array<int, 4>& counts, bool bomb, const int* pending)
{
    std::array<int, 4> weights{};
    std::array<int, 4> room{};
    for (size_t k = 0; k < 4; ++k)
        room[k] = bomb ? counts[k] : 17 - counts[k];
    // When the smallest room exceeds 2, all rooms fall by the same amount so that it becomes 2;
    // example: counts 0, 2, 4, 6 give rooms 8, 6, 4, 2 and weights 64, 36, 16, 4.
    const int d = *std::min_element(room.begin(), room.end()) - 2;
    int total = 0;
    for (size_t k = 0; k < 4; ++k) {
        if (d > 0)
            room[k] -= d;
        weights[k] = room[k] * room[k];
        total += weights[k];
    }
    // The total is 0 only when every room is 0; then the first key with a pending move takes the
    // only weight, and with none all four weigh 1.
    if (total == 0) {
        for (size_t k = 0; k < 4; ++k) {
            if (pending && pending[k + 1] != 0) {
                weights[k] = 1;
                return weights;
            }
        }
        weights.fill(1);
    }
    return weights;
}

std::string FormatWithInteger(const std::string& format, long long value)
{
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // Example: "%d of %d" with 3 gives "3 of %d"; a '%' at the very end is copied as it
        // stands.
        if (!filled && format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 'i')) {
            out += std::to_string(value);
            filled = true;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

int CGame::FrameMove()
{
    // The instructions and the help panel run alone: no clock ticks, no requested state is applied.
    if (InstructionsOrHelp(m_nState)) {
        m_DeskInstr.FrameMove();
        return 0;
    }
    m_fAppTime = Timer(TimerCommand::AppTime);
    m_fElapsed = Timer(TimerCommand::ElapsedTime);
    // The instructions desk ticks its own clock.
    for (CDesk* desk : {&m_DeskMenu, &m_DeskBoard, static_cast<CDesk*>(&m_DeskMap),
                        static_cast<CDesk*>(&m_DeskTutor), static_cast<CDesk*>(&m_DeskHist)})
        desk->Tick();

    // A requested state takes this whole frame: no desk moves in it.
    if (m_nNextState != m_nState) {
        SetState(m_nNextState);
        return 0;
    }
    m_DeskTutor.FrameMove();
    m_DeskHist.FrameMove();
    if (m_DeskMap.m_bActive)
        m_DeskMap.FrameMove();
    if (BoardMovesIn(m_nState))
        m_DeskBoard.FrameMove();
    m_DeskMenu.FrameMove();

    if (m_nState == Playing)
        PlayStep();
    return 0;
}

void CGame::PlayStep()
{
    const float now = m_DeskBoard.m_fAppTime;
    // The leg's target ends the frame: the score stops exactly at it.
    if (StoryMode() && m_dScore >= m_DeskMap.m_dTarget) {
        m_dScore = m_DeskMap.m_dTarget;
        SetState(TrophyAward);
        PlayOnce(13);
        return;
    }
    // A pending forced drop skips the interval, so forced drops come one per frame.
    if (now - g_LastDropTime >= g_DropInterval || g_ForcedDrops != 0)
        DropStone(now);
    m_DeskBoard.FrameMove();
    // No column is watched in the first second after m_fStartTime, and a taken watch moves that
    // start 7 s later.
    if (now > m_fStartTime + 1.0f)
        WatchColumns(now);
}

void CGame::DropStone(float now)
{
    g_LastDropTime = now;

    // The level follows the score; it only rises.
    const float f = StoryMode() ? StoryLevelValue(JourneyPointNumber(m_DeskMap), m_DeskMap.m_dTarget, GetScore())
                                : QuickStartLevelValue(GetScore());
    int n = static_cast<int>(f);
    // In a quick game the speed option is a floor: g_Speed 4 drops at level 4 from a score of 0.
    if (!StoryMode())
        n = std::max(n, ClampLevel(g_Speed));
    n = ClampLevel(n);
    // A jump over several levels calls LevelUp only once, at the final level.
    if (n > m_nLevel) {
        m_nLevel = n;
        LevelUp(now);
    }
    m_nLevel = ClampLevel(m_nLevel);

    g_DropInterval = g_DropIntervals[m_nLevel];
    if (m_nLevel >= 3 && m_nLevel <= 8) {
        // Example: value 4.5 at level 4 gives 1.0681431 + 0.5 × (0.8776383 − 1.0681431) ≈ 0.973 s.
        // Story values are whole numbers, so story drops never blend.
        const float fraction = f - static_cast<float>(m_nLevel);
        if (fraction > 0.0f && fraction < 1.0f)
            g_DropInterval += fraction * (g_DropIntervals[m_nLevel + 1] - g_DropIntervals[m_nLevel]);
    }

    int kind = SpecialStoneKind(Rand15Next(g_RandSpecial), m_nLevel);
    if (kind < 0)
        kind = (Rand15Next(g_RandColour) * m_nColors) >> 15;

    std::array<int, 4> counts{};
    for (int key = 1; key <= 4; ++key) {
        const CColumnE* column = GemColumn(m_DeskBoard, key);
        counts[static_cast<size_t>(key - 1)] = column ? column->GetSize() : 0;
    }
    const std::array<int, 4> weights = DropWeights(counts, kind == kBomb, m_DeskBoard.m_nPendingMoves);
    int total = 0;
    for (int w : weights)
        total += w;
    // Stream C is drawn even when the key is overridden below; example: weights 196, 49, 1, 144
    // and a draw of 16384 give x = 195, which is key 1.
    const int x = (Rand15Next(g_RandColumn) * total) >> 15;
    int key = 4;
    for (int i = 0, sum = 0; i < 4; ++i) {
        sum += weights[static_cast<size_t>(i)];
        if (x < sum) {
            key = i + 1;
            break;
        }
    }

    if (g_ForcedDrops == 0) {
        if (!DropsIntoOuterColumns(g_PushPull))
            key = 0;
    } else {
        key = g_ForcedDropKey;
        if (DropsIntoOuterColumns(g_PushPull))
            g_ForcedDropKey = (g_ForcedDropKey & 3) + 1;
        if (--g_ForcedDrops == 0)
            g_ForcedDropKey = 0;
        m_dScore += GetPointsFactor();
    }
    // A full column refuses the stone; the drop counts all the same.
    if (m_DeskBoard.AddStone(key, kind) && kind >= 0 && kind < 10 && key >= 0 && key < 5)
        ++m_nDropped[kind][key];
}

void CGame::LevelUp(float now)
{
    PlayOnce(20);
    // The level text is the format for the 1-based level: m_nLevel 2 shows 3, and a text without
    // %d shows no number.
    AddFloatingText(&m_DeskBoard, FormatWithInteger(m_Texts[0], m_nLevel + 1).c_str(), Vec3{0.0f, 0.0f, 0.0f});
    if (g_pFireworks[0]) {
        for (int i = 0; i < 20; ++i) {
            CElement* overlay = g_pFireworks[i];
            if (!overlay)
                continue;
            // Two lanes of ten, 200 apart; example: i = 5 flies from (280, −1600) to (280, 912),
            // shrinking from 32 to 16 over 2.5 s.
            const float x = i % 2 == 0 ? 232.0f : 280.0f;
            const float row = static_cast<float>(i / 2);
            overlay->m_bVisible = 1;
            overlay->m_vFromPos = Vec3{x, 200.0f * row - 2000.0f, 0.0f};
            overlay->m_vFromSize = Vec3{32.0f, 32.0f, 0.0f};
            overlay->m_vAnimPos = overlay->m_vFromPos;
            overlay->m_vAnimSize = overlay->m_vFromSize;
            overlay->m_vToPos = Vec3{x, 200.0f * row + 512.0f, 0.0f};
            overlay->m_vToSize = Vec3{16.0f, 16.0f, 0.0f};
            overlay->m_fStartTime = now;
            overlay->m_fDuration = 2.5f;
        }
    }
    // The board has no level or colour lamps: the score display shows the level.
    if (!StoryMode())
        m_nColors = m_nLevel < 3 ? 4 : 5;
}

void CGame::WatchColumns(float now)
{
    bool gameOver = false;
    CDesk& board = m_DeskBoard;
    const int style = board.m_pStyle ? *board.m_pStyle : g_PushPull;
    // Only the five gem columns qualify; the alarm table has ten places.
    for (int i = 0; i < 10 && i + 1 < board.GetSize(); ++i) {
        const int position = board.m_nFirstGemColumn + i;
        if (position < 0 || position >= board.GetSize())
            break;
        CColumnE* column = board.GetAt(position);
        const int key = column->m_nKey;
        if (column == board.m_pExtraColumn || column->m_nType != kGemColumnType || key < 0 || key > 4)
            continue;
        // Timers go by place i and alarms by key. A timer of 0 is idle, −1 is a scoring column
        // held over 15 stones without a countdown, and a positive value is the time a countdown
        // began.
        float& timer = g_AlarmTimer[i];
        CElement* alarm = g_pAlarms[key];
        const int count = column->GetSize();
        if (count == 0) {
            // An emptied column silences a running alarm first; the centre bonus waits for a frame
            // on which the timer is already 0.
            if (timer != 0.0f) {
                timer = 0.0f;
                ShowSilenced(alarm, false);
            } else if (key == 0 && g_CentrePeak >= 10) {
                PayCentreBonus(now);
            }
            continue;
        }
        if (key == 0 && g_CentrePeak < count)
            g_CentrePeak = count;
        const bool scoring = IsScoringColumn(style, key);
        const CElement* top = column->GetAt(count - 1);
        const bool atRest = top->m_vVel == Vec3{0.0f, 0.0f, 0.0f};
        // A scoring column is over from 16 stones on; any other column is over when its top stone
        // is above kOverHeight.
        const bool over = scoring ? count > 15 : top->m_vPos.y > kOverHeight;
        const float limit = scoring ? 1.0f : 3.0f;
        if (!over) {
            if (timer != 0.0f) {
                timer = 0.0f;
                ShowSilenced(alarm, false);
            }
        } else if (timer == 0.0f) {
            // A falling top stone starts nothing.
            if (atRest) {
                // The later of now and the last drop is used, and a taken watch can put the last
                // drop in the future.
                timer = scoring ? -1.0f : std::max(now, g_LastDropTime);
                ShowSilenced(alarm, true);
                if (alarm)
                    alarm->PlaySound(-1);
            }
        } else if (scoring && count > 18 && timer < 0.0f) {
            timer = std::max(now, g_LastDropTime);
        } else if (scoring && count <= 18 && timer > 0.0f) {
            timer = -1.0f;
        } else {
            // Other columns time out after 3 s, even if their top stone is falling.
            const bool timedOut = scoring ? count > 18 && atRest && timer > 0.0f && timer + 1.0f < now
                                          : timer + 3.0f < now;
            if (timedOut) {
                gameOver = true;
            } else if (alarm && alarm->m_nSoundId == 6) {
                const float left = timer + limit - now;
                // For scoring columns, 16 stones give 50, 18 give 80 and 20 give 110, clamped to
                // 100. For other columns, 1.5 s left of 3 gives 90.
                int volume = scoring ? (count - 16) * 15 + 50 : static_cast<int>((1.0f - left / limit) * 50.0f) + 65;
                volume = std::clamp(volume, 0, 100);
                alarm->m_dwSoundParams[5] = static_cast<uint32_t>(volume);
                if (alarm->m_hSound != kNoSound) {
                    const float x = key == 0 ? 0.0f : alarm->m_vPos.x * static_cast<float>(volume) / 100.0f;
                    GetSound().SetSoundPosition(alarm->m_hSound, x, 0.0f,
                                                static_cast<float>(volume) * g_fCameraZ / 100.0f);
                }
            }
        }
    }
    if (gameOver)
        SetState(StoryMode() ? 29 : 11);
}

void CGame::PayCentreBonus(float now)
{
    // Example: a points factor of 10 and a peak of 12 pay 120.
    const double bonus = GetPointsFactor() * g_CentrePeak;
    m_dScore += bonus;
    g_CentrePeak = 0;
    if (CColumnE* extra = m_DeskBoard.m_pExtraColumn) {
        auto owned = std::make_unique<CElement>(extra, 27, 0);
        CElement& picture = *owned;
        extra->InsertAt(0, std::move(owned));
        picture.Place();
        picture.BuildGeometry();
        picture.m_vPos = Vec3{0.0f, -92.0f, 0.0f};
        picture.m_bVisible = 0;
        picture.m_fStartTime = now;
        picture.PlaySound(25);
        extra->Renumber();
    }
    // The index advances before use, so successive bonuses show texts 25, 26, 24, 25 and so on.
    g_BonusPraise = (g_BonusPraise + 1) % 3;
    // A %d inside the praise itself takes the value and leaves the appended one as it stands; the
    // bonus is cut to a whole number.
    const std::string text = FormatWithInteger(m_Texts[24 + g_BonusPraise] + " +%d", static_cast<long long>(bonus));
    AddFloatingText(&m_DeskBoard, text.c_str(), Vec3{0.0f, 0.0f, 0.0f});
}
