// The miniature board, the demonstration stones and the column pointer of the instruction pages.
#include "screens/InstrElements.h"

#include "elements/ElementBehaviour.h"
#include "elements/QuadWriter.h"
#include "elements/RectF.h"
#include "screens/ColumnE.h"
#include "screens/DeskInstr.h"

VELMORA_REGISTER_CLASS(CElemID, 0)
VELMORA_REGISTER_CLASS(CElIBut, 0)
VELMORA_REGISTER_CLASS(CElIFrame, 0)
VELMORA_REGISTER_CLASS(CElIGem, 0)
VELMORA_REGISTER_CLASS(CElIPointer, 0)

namespace {

struct Miniature_t
{
    int id;
    float x, y; // design units from the screen centre, y up
};
// By page: 0 and 1 side by side at the top, 2 and 3 below them.
constexpr Miniature_t kMiniatures[] = {{2, -108.0f, 314.0f}, {10, 108.0f, 314.0f}, {16, -108.0f, 101.0f}, {22, 108.0f, 101.0f}};
// The bottom centre of the background picture: the board's gem columns and key bar.
constexpr WindowRect_t kMiniatureArea{185, 376, 327, 512};

constexpr float kStoneHalf = 5.0f;
constexpr float kPointerHalf = 100.0f * 0.125f;
constexpr float kPointerY = -70.0f;
constexpr int kFirstPageStone = 5;
constexpr int kSecondPageStone = 13;

// A square quad centred on the element, showing its whole picture.
void CentredSquare(CElement& e, float half)
{
    e.EnsureVertices(4);
    WriteQuad(e.m_pVertices.get(), CRectF(-half, half, half, -half), CRectF(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, e.m_dwDiffuse);
}

} // namespace

CElemID::~CElemID() = default;

int CElemID::Place()
{
    const Miniature_t* at = &kMiniatures[0];
    for (const Miniature_t& m : kMiniatures) {
        if (m.id == m_nParam)
            at = &m;
    }
    m_vPos = Vec3{DesignToWorldX(at->x), DesignToWorldY(at->y), 0.0f};
    SetTranslation(m_matWorld, m_vPos);
    return 0;
}

int CElemID::BuildGeometry()
{
    SetAtlasQuad(&kMiniatureArea, 0.0f);
    return 0;
}

CElIGem::~CElIGem() = default;

// The second stone from the bottom of the centre column; the desk sets the height it falls from.
int CElIGem::Place()
{
    m_vPos = Vec3{kGemColumnX[0], kFloorY + kStonePitch, 0.0f};
    return 0;
}

int CElIGem::BuildGeometry()
{
    CentredSquare(*this, kStoneHalf);
    return 0;
}

int CElIGem::FrameMove()
{
    // A page's stones stand still while the other page is shown.
    const auto* desk = m_pColumn ? dynamic_cast<const CDeskInstr*>(m_pColumn->m_pDesk) : nullptr;
    if (desk) {
        if (m_nParam == kFirstPageStone && desk->m_fPageClock[1] != 0.0f)
            return 0;
        if (m_nParam == kSecondPageStone && desk->m_fPageClock[0] != 0.0f)
            return 0;
    }
    return CElement::FrameMove();
}

CElIPointer::~CElIPointer() = default;

int CElIPointer::Place()
{
    m_vPos = Vec3{kGemColumnX[m_nIndex % 2 == 0 ? 2 : 3], kPointerY, 0.0f};
    return 0;
}

int CElIPointer::BuildGeometry()
{
    CentredSquare(*this, kPointerHalf);
    return 0;
}
