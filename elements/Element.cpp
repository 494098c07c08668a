#include "elements/Element.h"

#include "elements/BoardElements.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuestionBox.h"
#include "screens/Help.h"

VELMORA_REGISTER_CLASS(CElement, 0)

namespace {

constexpr int kAlarmKind = 21;
constexpr int kAlarmSoundId = 6;

} // namespace

CElement::CElement() : CElement(nullptr, 0, 0) {}

CElement::CElement(CColumnE* column, int kind, int param) : m_nParam(param), m_nKind(kind), m_pColumn(column)
{
    if (kind == kAlarmKind) {
        m_nSoundId = kAlarmSoundId;
        m_dwSoundParams[6] = 1;
    }
}

CElement::~CElement()
{
    // The base operation, whatever a subclass made of StopSound.
    if (m_hSound != kNoSound)
        CElement::StopSound();
    FreeVertices();
    m_pLinked = nullptr;
    ElementLink_t::ClearLinksTo(m_pFirstLink);
    // The dialogs' plates and icons are plain elements reached through globals: none may outlive it.
    for (CElement** global : {&g_pQuestionBox, &g_pYesBack, &g_pNoBack, &g_pEscBack, &g_pHelpIcons[0],
                              &g_pHelpIcons[1], &g_pHelpIcons[2], &g_pHelpIcons[3]})
        if (*global == this)
            *global = nullptr;
    // So are the board's alarm lamps and level-up overlays, which the game step reaches the same way.
    for (CElement*& alarm : g_pAlarms)
        if (alarm == this)
            alarm = nullptr;
    for (CElement*& overlay : g_pFireworks)
        if (overlay == this)
            overlay = nullptr;
}

void CElement::FreeVertices()
{
    m_pVertices.reset();
    m_nVertexCount = 0;
}

ElementVertex* CElement::EnsureVertices(int count)
{
    if (!m_pVertices || m_nVertexCount < count) {
        m_pVertices = std::make_unique<ElementVertex[]>(static_cast<size_t>(count));
        m_nVertexCount = count;
    }
    return m_pVertices.get();
}

int CElement::OnKeyDown(int key)
{
    (void)key;
    return 0;
}

int CElement::OnChar(int character)
{
    (void)character;
    return 0;
}

int CElement::OnTextEntered(int accepted, std::string* text)
{
    (void)accepted;
    (void)text;
    return 0;
}
