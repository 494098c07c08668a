#include "screens/DeskInstr.h"

#include "elements/StoneKinds.h"
#include "screens/Help.h"
#include "screens/InstrElements.h"

#include <initializer_list>
#include <memory>

VELMORA_REGISTER_CLASS(CDeskInstr, 0)

namespace {

constexpr int kInstructionMode = 3;
constexpr int kFirstPageHead = 9;
constexpr int kFirstPageButtons = 10;
constexpr int kSecondPageHead = 11;
constexpr int kSecondPageButtons = 12;
constexpr int kFirstPageMiniature = 2;
constexpr int kSecondPageMiniature = 10;
constexpr int kFirstPageStone = 5;
constexpr int kSecondPageStone = 13;
// The gem columns follow their page's head column; its extra column stands seven columns after the head.
constexpr int kExtraAfterHead = 7;
// A cover's shade: dimmed while it is not the page's turn.
constexpr int kDimmed = 144;
constexpr int kHidden = 255;

struct StoneRow_t
{
    int key;
    std::initializer_list<int> kinds; // bottom first
};

// Each press completes one run of three: on the first page key 2's stone goes under the centre's two
// kind-1 stones; on the second the centre's bottom stones go under key 2's and then key 3's pairs.
const StoneRow_t kFirstPageStones[] = {{0, {1, 1, 2}}, {2, {1, 0}}};
const StoneRow_t kSecondPageStones[] = {{0, {1, 2}}, {2, {1, 1}}, {3, {2, 2}}};

CElement* ElementWithId(const CColumnE& column, int id)
{
    for (int i = 0; i < column.GetSize(); ++i) {
        CElement* element = column.GetAt(i);
        if (element && element->m_nParam == id)
            return element;
    }
    return nullptr;
}

void LinkAll(CColumnE& column, CElement* miniature)
{
    for (int i = 0; i < column.GetSize(); ++i) {
        if (CElement* element = column.GetAt(i))
            element->m_pLinked = miniature;
    }
}

// The stones of a page's column start a pitch above their resting places and fall into them.
void AddStones(CColumnE& column, const StoneRow_t* rows, size_t count, int id, CElement* miniature)
{
    for (size_t r = 0; r < count; ++r) {
        if (rows[r].key != column.m_nKey)
            continue;
        for (int kind : rows[r].kinds) {
            auto owned = std::make_unique<CElIGem>();
            CElIGem& stone = *owned;
            stone.m_nParam = id;
            stone.m_pLinked = miniature;
            column.Add(std::move(owned));
            stone.m_nKind = kind;
            stone.m_vVel.y = 0.0f;
            stone.Place();
            stone.BuildGeometry();
            stone.m_vPos.y = -92.0f + 10.0f * static_cast<float>(column.GetSize());
        }
    }
}

} // namespace

CDeskInstr::CDeskInstr()
{
    m_nMode = kInstructionMode;
    m_bActive = 0;
    float pages = 0.0f;
    for (int i = 0; i < kInstrPages; ++i)
        pages += 2.0f * m_fFadeTime[i] + m_fShowTime[i];
    m_fPagesTime = pages;
    m_fCycleTime = 2.0f * m_fLeadTime + m_fPagesTime;
}

CDeskInstr::~CDeskInstr() = default;

int CDeskInstr::FrameMove()
{
    if (!m_bActive)
        return 0;

    // The About page holds the show and hides the frame; back on the Help page (or with the panel gone)
    // it goes on where it stood.
    if (g_pHelp) {
        const bool about = g_pHelp->m_bVisible && g_pHelp->m_nPage == 1;
        if (m_nPauseDepth == 0 && about) {
            Pause(true);
            if (m_pFrame)
                m_pFrame->m_bVisible = 0;
        } else if (m_nPauseDepth != 0 && !about) {
            Pause(false);
            if (m_pFrame)
                m_pFrame->m_bVisible = 1;
        }
    }

    Tick();
    if (m_fAppTime > m_fCycleTime)
        Restart();

    float t = m_fAppTime;
    float fade = 0.0f;
    if (t < m_fLeadTime)
        fade = t;
    else if (t > m_fCycleTime - m_fLeadTime)
        fade = m_fCycleTime - t;

    if (fade != 0.0f) {
        // Lead-in and lead-out: every cover between hidden and dimmed, no page's turn.
        for (int i = 0; i < kInstrPages; ++i) {
            m_nPageShade[i] = static_cast<int>(static_cast<float>(kHidden) - 111.0f * fade / m_fLeadTime);
            m_fPageClock[i] = 0.0f;
        }
    } else {
        t -= m_fLeadTime;
        float local[kInstrPages];
        for (int i = 0; i < kInstrPages; ++i) {
            local[i] = t;
            m_fPageClock[i] = t;
            t -= 2.0f * m_fFadeTime[i] + m_fShowTime[i];
        }
        for (int i = 0; i < kInstrPages; ++i) {
            const float d = 2.0f * m_fFadeTime[i] + m_fShowTime[i];
            const float l = local[i];
            if (l < 0.0f || l > d) {
                m_nPageShade[i] = kDimmed;
                m_fPageClock[i] = 0.0f;
                continue;
            }
            const float fadeTime = m_fFadeTime[i];
            float g = 0.0f;
            if (l < fadeTime)
                g = l;
            else if (d - fadeTime < l)
                g = d - l;
            // A page's last instant closes its fade-out: dimmed, clock at rest. Taken as shown, the clock
            // would jump from the fade-out's 0 to d - fade and cross the press times once more: the first
            // page's key would move the second page's stones (whose turn begins in that frame), the second
            // page's a stone of its own after its demonstration is over.
            const bool lastInstant = fadeTime > 0.0f && l == d;
            if (g != 0.0f || lastInstant) {
                if (fadeTime != 0.0f)
                    m_nPageShade[i] = static_cast<int>((1.0f - g / fadeTime) * static_cast<float>(kDimmed));
                m_fPageClock[i] = 0.0f;
            } else {
                // Shown, from the page's first instant on, where the clock reads -fade, short of any press.
                m_nPageShade[i] = 0;
                m_fPageClock[i] = l - fadeTime;
                PointRulesAtPage(i);
            }
        }
    }
    return CDesk::FrameMove();
}

void CDeskInstr::PointRulesAtPage(int page)
{
    const int head = page == 0 ? kFirstPageHead : kSecondPageHead;
    const int before = m_nFirstGemColumn - 1;
    if (before >= 0 && before < GetSize() && GetAt(before)->m_nType == head)
        return;
    m_pStyle = head == kFirstPageHead ? &m_nFirstPageStyle : &m_nSecondPageStyle;
    m_nFirstGemColumn = 0;
    m_pExtraColumn = nullptr;
    for (int p = 0; p < GetSize(); ++p) {
        if (GetAt(p)->m_nType != head)
            continue;
        m_nFirstGemColumn = p + 1;
        if (p + kExtraAfterHead < GetSize())
            m_pExtraColumn = GetAt(p + kExtraAfterHead);
        break;
    }
}

void CDeskInstr::Restart()
{
    if (m_pFrame)
        m_pFrame->m_bVisible = 1;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->m_nType == kGemColumnType)
            GetAt(i)->DeleteAll();
    }
    for (int& pending : m_nPendingMoves)
        pending = 0;
    CTimer::Restart();
    Tick();

    // Each page's stones and buttons are drawn on its miniature board.
    CElement* miniature = nullptr;
    for (int i = 0; i < GetSize(); ++i) {
        CColumnE& column = *GetAt(i);
        const int type = column.m_nType;
        if (type == kFirstPageHead) {
            miniature = ElementWithId(column, kFirstPageMiniature);
        } else if (type == kFirstPageButtons) {
            LinkAll(column, miniature);
        } else if (type == kGemColumnType && miniature && miniature->m_nParam == kFirstPageMiniature) {
            AddStones(column, kFirstPageStones, std::size(kFirstPageStones), kFirstPageStone, miniature);
        }
        if (type == kSecondPageHead) {
            miniature = ElementWithId(column, kSecondPageMiniature);
        } else if (type == kSecondPageButtons) {
            LinkAll(column, miniature);
        } else if (type == kGemColumnType && miniature && miniature->m_nParam == kSecondPageMiniature) {
            AddStones(column, kSecondPageStones, std::size(kSecondPageStones), kSecondPageStone, miniature);
        }
    }
}
