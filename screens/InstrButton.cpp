// The key buttons of the instruction pages: at their page clock's press times they press their column
// key on the desk and steer the desk's cursor from its rest to the button and back.
#include "screens/InstrElements.h"

#include "elements/BoardElements.h"
#include "elements/QuadWriter.h"
#include "elements/RectF.h"
#include "screens/ColumnE.h"
#include "screens/DeskInstr.h"

namespace {

constexpr float kHalfWidth = 16.666666f;
constexpr float kHalfHeight = 12.5f;
// Design points of the board's key bar: the keys of column 2 and 3.
constexpr float kFirstButtonX = 208.5f;
constexpr float kSecondButtonX = 303.5f;
constexpr float kButtonY = 483.0f;

constexpr float kFirstPress = 3.0f;
constexpr float kSecondPress = 6.0f;
// The cursor reaches a button half a second before its press and leaves half a second after it.
constexpr float kHold = 0.5f;
constexpr float kApproach = kFirstPress - kHold;

// Cursor waypoints: the rest, page 0's button, page 1's first and second buttons.
constexpr Vec3 kRest{0.0f, 10.0f, 0.0f};
constexpr Vec3 kFirstPageButton{-80.0f, 29.0f, 0.0f};
constexpr Vec3 kSecondPageFirst{32.0f, 29.0f, 0.0f};
constexpr Vec3 kSecondPageSecond{80.0f, 29.0f, 0.0f};

// The page a button belongs to; -1 for none.
int PageOf(int id)
{
    switch (id) {
    case 3: case 4: return 0;
    case 11: case 12: return 1;
    default: return -1;
    }
}

Vec3 Between(const Vec3& from, const Vec3& to, float share)
{
    return from + (to - from) * share;
}

// Back from a button to the rest by the end of the page's show time.
Vec3 Return(const Vec3& button, float c, float leave, float show)
{
    const float span = show - leave;
    return span > 0.0f ? Between(kRest, button, (show - c) / span) : kRest;
}

Vec3 FirstPageCursor(float c, float show)
{
    if (c <= kApproach)
        return Between(kRest, kFirstPageButton, c / kApproach);
    if (c < kFirstPress + kHold)
        return kFirstPageButton;
    return Return(kFirstPageButton, c, kFirstPress + kHold, show);
}

Vec3 SecondPageCursor(float c, float show)
{
    if (c <= kApproach)
        return Between(kRest, kSecondPageFirst, c / kApproach);
    if (c <= kFirstPress + kHold)
        return kSecondPageFirst;
    if (c <= kSecondPress - kHold)
        return Between(kSecondPageFirst, kSecondPageSecond, (c - (kFirstPress + kHold)) / 2.0f);
    if (c <= kSecondPress + kHold)
        return kSecondPageSecond;
    return Return(kSecondPageSecond, c, kSecondPress + kHold, show);
}

} // namespace

CElIBut::~CElIBut() = default;

// The button's place is its miniature's, through the link.
int CElIBut::Place()
{
    return 0;
}

int CElIBut::BuildGeometry()
{
    const bool second = m_nParam == 4 || m_nParam == 12 || m_nParam == 18 || m_nParam == 24;
    const float x = DesignToWorldX((second ? kSecondButtonX : kFirstButtonX) - 256.0f);
    const float y = DesignToWorldY(256.0f - kButtonY);
    EnsureVertices(4);
    WriteQuad(m_pVertices.get(), CRectF(x - kHalfWidth, y + kHalfHeight, x + kHalfWidth, y - kHalfHeight),
              CRectF(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, m_dwDiffuse);
    return 0;
}

int CElIBut::FrameMove()
{
    auto* desk = m_pColumn ? dynamic_cast<CDeskInstr*>(m_pColumn->m_pDesk) : nullptr;
    const int page = PageOf(m_nParam);
    if (!desk || page < 0)
        return CElement::FrameMove();

    const float c = desk->m_fPageClock[page];
    const float last = desk->m_fLastPageClock[page];
    // The button stands for the key of the board's lamp at its index.
    const int key = m_nIndex - g_nFirstKeyIndex + 1;
    int* pending = desk->m_nPendingMoves;
    constexpr int kSlots = static_cast<int>(sizeof(desk->m_nPendingMoves) / sizeof(int));
    // A press when the clock crosses its time, never while the key still has a move pending.
    auto press = [&](int k, float at) {
        if (c < at || last >= at || k < 0 || k >= kSlots || pending[k] != 0)
            return false;
        ++pending[k];
        return true;
    };
    if (m_nParam == 3) {
        press(key, kFirstPress);
    } else if (m_nParam == 11) {
        // The second page's first button presses its own key, then the second button's.
        if (!press(key, kFirstPress))
            press(key + 1, kSecondPress);
    }
    desk->m_fLastPageClock[page] = c;

    if (c > 0.0f && desk->m_pCursor) {
        if (m_nParam == 3)
            desk->m_pCursor->m_vPos = FirstPageCursor(c, desk->m_fShowTime[0]);
        else if (m_nParam == 11)
            desk->m_pCursor->m_vPos = SecondPageCursor(c, desk->m_fShowTime[1]);
    }

    // A page's buttons keep their picture while the other page is shown.
    if (c == 0.0f && desk->m_fPageClock[1 - page] > 0.0f)
        return 0;
    return CElement::FrameMove();
}
