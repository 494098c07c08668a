// The instruction desk's frames, page texts, backdrops, key buttons and cursor (column types 8 to 12 and
// 15), the tutorial's figures and Escape hint (type 24) and the two story pages (type 25).
#include "core/LocalizedString.h"
#include "elements/BoardElements.h"
#include "screens/ColumnContents.h"
#include "screens/DeskInstr.h"
#include "screens/DeskTutor.h"
#include "screens/Hist.h"
#include "screens/InstrElements.h"

namespace {

constexpr int kFrame = 23;
constexpr int kBackground = 10;
constexpr int kKeyOff = 12;
constexpr int kCursor = 29;
constexpr int kTutorFigure = 76;
constexpr int kFirstStoryPage = 77;
constexpr int kSecondStoryPage = 78;
constexpr int kHalfTransparent = 128;

// The parameters that tell the page elements which page and which part of it they show.
bool IsFirstPage(const CColumnE& column)
{
    return column.m_nType == 9 || column.m_nType == 10;
}

} // namespace

void FillInstructionFrame(CColumnE& column)
{
    CElement* frame = AppendElement(column, kFrame, 0);
    if (auto* desk = dynamic_cast<CDeskInstr*>(column.m_pDesk))
        desk->m_pFrame = frame;
}

void FillPageText(CColumnE& column)
{
    const bool first = IsFirstPage(column);
    AppendElement<CElIFrame>(column, kFrame, first ? 1 : 9);
    AppendElement<CElemID>(column, kBackground, first ? 2 : 10);
}

void FillPageBackdrop(CColumnE& column)
{
    const bool first = IsFirstPage(column);
    // The plain background counts as the backdrop's second picture, and the two buttons stand where the
    // board's lamps of column keys 2 and 3 do: the lamp behaviour and placement find them by index.
    AppendElement(column, kBackground, 0)->m_nIndex = 1;
    AppendElement<CElIBut>(column, kKeyOff, first ? 3 : 11)->m_nIndex = g_nFirstKeyIndex + 1;
    AppendElement<CElIBut>(column, kKeyOff, first ? 4 : 12)->m_nIndex = g_nFirstKeyIndex + 2;
}

void FillInstructionCursor(CColumnE& column)
{
    CElement* cursor = AppendElement(column, kCursor, 0);
    if (auto* desk = dynamic_cast<CDeskInstr*>(column.m_pDesk))
        desk->m_pCursor = cursor;
    AppendElement<CElIFrame>(column, kFrame, 8)->m_nAlpha = kHalfTransparent;
    AppendElement<CElIFrame>(column, kFrame, 14)->m_nAlpha = kHalfTransparent;
}

void FillTutorial(CColumnE& column)
{
    auto* desk = dynamic_cast<CDeskTutor*>(column.m_pDesk);
    for (int key = 0; key < 4; ++key) {
        CElement* figure = AppendElement(column, kTutorFigure, 0);
        figure->m_bVisible = 0;
        if (desk)
            desk->m_pFigures[key] = figure;
    }
    std::string hint = "Press {Escape} to start the game";
    GetLocalizedString(hint, "Tutor_Pages", "Escape");
    CElement* text = AppendElement(column, -1, 0);
    text->m_strCaption = hint;
    text->m_vPos = Vec3{0.0f, 50.0f, 0.5f};
}

void FillStory(CColumnE& column)
{
    AppendElement<CHist>(column, kFirstStoryPage);
    AppendElement<CHist>(column, kSecondStoryPage)->m_bVisible = 0;
}
