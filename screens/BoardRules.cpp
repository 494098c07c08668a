// The rules of the board: marked stones leave, the player's moves carry bottom stones between the centre
// column and the outer columns, and runs of three or more equal stones are collected and scored. They run
// on every desk with an extra column (the board, the tutorial board and the instruction pages); only the
// board scores, the tutorial shows the points without scoring them, the instructions do neither.
#include "elements/Element.h"
#include "elements/StoneKinds.h"
#include "elements/ScoringColumn.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "screens/Desk.h"

#include <memory>
#include <string>

namespace {

constexpr int kInstructionMode = 3;
constexpr int kTutorialMode = 5;
constexpr int kGemColumns = 5;
// A bottom stone rests at -82; while a move out of its column waits it sits at -92.
constexpr float kRestingBottomY = -82.0f;
constexpr float kLoweredBottomY = -91.9f;
constexpr float kPushedInY = -91.99f;
constexpr float kPushedInSpeed = 120.0f;
constexpr int kMaxDroppedStones = 19;
// The praise texts of the long-run bonus, by praise counter, among the game's texts.
constexpr int kFirstPraiseText = 26;

CElement* BottomStone(const CColumnE& column)
{
    return column.GetSize() > 0 ? column.GetAt(0) : nullptr;
}

} // namespace

void CDesk::RemoveMarked()
{
    if (!m_pExtraColumn)
        return;
    // Position 0 (the board's head-up display) is never visited.
    for (int c = 1; c < GetSize(); ++c) {
        CColumnE* column = GetAt(c);
        if (column->m_nType != kGemColumnType)
            continue;
        bool left = false;
        for (int i = column->GetSize() - 1; i >= 0; --i) {
            CElement* element = column->GetAt(i);
            if (!element || !element->m_bMarked)
                continue;
            if (column == m_pExtraColumn || element->m_nKind == kMine || element->m_nKind == kBomb || !g_pGame)
                column->RemoveAt(i); // destroyed here
            else
                g_pGame->TakeStone(this, column, i);
            left = true;
        }
        if (left)
            column->Renumber();
    }
}

void CDesk::TransferStones()
{
    if (!m_pExtraColumn || m_nFirstGemColumn < 0 || m_nFirstGemColumn + kGemColumns > GetSize())
        return;
    const float t = m_fAppTime;
    const bool collect = IsCollectStyle(*m_pStyle);
    CColumnE* centre = GetAt(m_nFirstGemColumn);
    for (int k = 0; k < kGemColumns; ++k) {
        if (m_nPendingMoves[k] <= 0)
            continue;
        if (k == 0) {
            // Moves still entering their column: one unit clears per frame.
            const CElement* bottom = BottomStone(*centre);
            if (!collect || (bottom && bottom->m_vPos.y >= kRestingBottomY))
                --m_nPendingMoves[0];
            continue;
        }
        CColumnE* outer = GetAt(m_nFirstGemColumn + k);
        CColumnE* source = collect ? outer : centre;
        CColumnE* destination = collect ? centre : outer;
        CElement* stone = BottomStone(*source);
        // The move waits until the source's bottom stone has settled at its lowered height.
        if (!stone || stone->m_vVel.y != 0.0f || !(stone->m_vPos.y < kLoweredBottomY))
            continue;
        std::unique_ptr<CElement> owned = source->RemoveAt(0);
        stone->m_pColumn = destination;
        const CElement* under = BottomStone(*destination);
        if (stone->m_nKind == kJoker && under && under->m_nKind != kJoker) {
            // A joker pushed onto a stone tries that stone's colour first.
            stone->m_nTryKind = under->m_nKind;
            stone->m_fStartTime = t;
        }
        destination->InsertAt(0, std::move(owned));
        stone->m_vPos.y = kPushedInY;
        stone->m_vVel.y = kPushedInSpeed;
        source->Renumber();
        destination->Renumber();
        --m_nPendingMoves[k];
        ++m_nPendingMoves[0];
    }
}

void CDesk::CollectMatches()
{
    if (!m_pExtraColumn || !g_pGame)
        return;
    CGame& game = *g_pGame;
    for (int i = 0; i < kGemColumns && GetSize() > i + 1; ++i) {
        const int position = m_nFirstGemColumn + i;
        if (position < 0 || position >= GetSize())
            break;
        CColumnE* column = GetAt(position);
        if (column->m_nType != kGemColumnType || column == m_pExtraColumn)
            continue;
        const bool scoring = IsScoringColumn(*m_pStyle, column->m_nKey);

        // First pass, bottom up: nothing is taken while a stone moves; count the stones in runs of three
        // or more and find the lowest and the topmost of them.
        const int size = column->GetSize();
        int collected = 0;
        int lowest = -1;
        int topmost = -1;
        bool moving = false;
        int previousKind = -1;
        int run = 0;
        for (int j = 0; j <= size; ++j) {
            const CElement* element = j < size ? column->GetAt(j) : nullptr;
            if (j < size && (!element || element->m_vVel.y != 0.0f)) {
                moving = true;
                break;
            }
            if (j == size || element->m_nKind != previousKind) {
                if (run >= 3) {
                    collected += run;
                    if (lowest < 0)
                        lowest = j - run;
                    topmost = j - 1;
                }
                run = 0;
            }
            if (j < size) {
                ++run;
                previousKind = element->m_nKind;
            }
        }
        if (moving || collected == 0)
            continue;

        const Vec3 popupAt = column->GetAt(topmost)->m_vPos;
        // Second pass, top down: runs are the same seen from above, and taking the highest stones first
        // keeps the lower indices valid.
        double sum = 0.0;
        run = 0;
        previousKind = 0;
        for (int j = topmost; j >= lowest - 1; --j) {
            const CElement* element = j >= 0 ? column->GetAt(j) : nullptr;
            if (j < lowest || element->m_nKind != previousKind) {
                if (run >= 3) {
                    for (int taken = j + run; taken > j; --taken) {
                        sum += scoring ? game.GetPointsFactor() * 3.0 : game.GetPointsFactor();
                        if (taken == lowest)
                            column->GetAt(taken)->PlaySound(scoring ? 12 : 17);
                        game.TakeStone(this, column, taken);
                    }
                }
                run = 0;
            }
            if (j >= lowest) {
                ++run;
                previousKind = element->m_nKind;
            }
        }

        std::string text;
        if (scoring && collected > 3) {
            sum += (collected - 3) * 9 * static_cast<int>(game.GetPointsFactor());
            g_nPraiseCounter = (g_nPraiseCounter + 1) % 3;
            text = game.m_Texts[kFirstPraiseText + g_nPraiseCounter] + " ";
        }
        if (m_nMode != kInstructionMode) {
            if (m_nMode != kTutorialMode)
                game.m_dScore += sum;
            if (sum > 1.0) {
                text += "+" + std::to_string(static_cast<int>(sum));
                game.AddFloatingText(this, text.c_str(), popupAt);
            }
        }
        column->Renumber();
    }
}

int CDesk::AddStone(int key, int kind)
{
    for (int c = 0; c < GetSize(); ++c) {
        CColumnE* column = GetAt(c);
        if (column->m_nType != kGemColumnType || column->m_nKey != key || column->GetSize() >= kMaxDroppedStones)
            continue;
        auto owned = std::make_unique<CElement>();
        CElement& stone = *owned;
        stone.m_nIndex = column->Add(std::move(owned));
        stone.m_pColumn = column;
        stone.m_nKind = kind;
        // Moving from the start, so that it falls.
        stone.m_vVel.y = -0.0001f;
        stone.Place();
        stone.BuildGeometry();
        return 1;
    }
    return 0;
}
