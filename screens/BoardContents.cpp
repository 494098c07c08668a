// The menu desk's main menu and the board desk's head-up display, backdrop, grooves and trophies and
// fade plane (column types 1, 3, 4, 5 and 23). The head-up display, the backdrop and the fade plane are
// also built on other desks.
#include "elements/BoardElements.h"
#include "screens/ColumnContents.h"
#include "screens/Desk.h"
#include "screens/ElBlank.h"

namespace {

struct Row
{
    int kind;
    bool hidden;
};

// Nine lids, the captions of the logo and the six items, and the lids' lower part. Lids 2 and 4 to 7
// are the plates of the option rows, shown only while the options are.
constexpr Row kMainMenu[] = {
    {9, false},  {9, false},  {9, true},   {9, false},  {9, true},   {9, true},
    {9, true},   {9, true},   {9, false},  {30, false}, {31, false}, {32, false},
    {33, false}, {34, false}, {35, false}, {22, false}, {36, false},
};

// The labels after the background: the side pictures, score, level, and the goal, which only a Story
// Mode game shows.
constexpr Row kHeadUpLabels[] = {{41, false}, {40, false}, {38, false}, {37, false}, {39, true}};

constexpr int kBackground = 10;
constexpr int kAlarmLamp = 21;
constexpr int kKeyLampOff = 12;
constexpr int kLogo = 28;
constexpr int kFlare = 26;
constexpr int kFirstGroove = 79;
constexpr int kFirstTrophy = 106;
constexpr int kBoardSlots = 6;

CElement* AppendRow(CColumnE& column, const Row& row)
{
    CElement* element = AppendElement(column, row.kind, 0);
    if (row.hidden)
        element->m_bVisible = 0;
    return element;
}

CElement* AppendHidden(CColumnE& column, int kind)
{
    return AppendRow(column, Row{kind, true});
}

} // namespace

void FillMainMenu(CColumnE& column)
{
    // Every element follows the first lid's world transform.
    CElement* firstLid = nullptr;
    for (const Row& row : kMainMenu) {
        CElement* element = AppendRow(column, row);
        if (firstLid)
            element->m_pLinked = firstLid;
        else
            firstLid = element;
    }
}

void FillHeadUpDisplay(CColumnE& column)
{
    AppendElement(column, kBackground, 0);
    // Only the game board has level-up fireworks and column alarms; the tutorial's display leaves the
    // board's in the globals.
    if (column.m_pDesk && column.m_pDesk->m_nMode == 1) {
        for (CElement*& firework : g_pFireworks)
            firework = AppendHidden(column, kBackground);
        for (CElement*& alarm : g_pAlarms)
            alarm = AppendHidden(column, kAlarmLamp);
    }
    for (const Row& row : kHeadUpLabels)
        AppendRow(column, row);
}

void FillBoardBackdrop(CColumnE& column)
{
    AppendElement(column, kBackground, 0);
    g_nHudBackIndex = AppendElement(column, kBackground, 0)->m_nIndex;
    // The lamps of column keys 1 to 4; placement and behaviour find lamp k at the first index + k - 1.
    g_nFirstKeyIndex = AppendElement(column, kKeyLampOff, 0)->m_nIndex;
    for (int key = 2; key <= 4; ++key)
        AppendElement(column, kKeyLampOff, 0);
    AppendElement(column, kLogo, 0);
    AppendHidden(column, kFlare);
}

void FillGroovesAndTrophies(CColumnE& column)
{
    // Both groups count their slots from 0: the activation of a Story Mode board lays an element out by
    // its slot, which stays its index.
    for (int first : {kFirstGroove, kFirstTrophy}) {
        for (int slot = 0; slot < kBoardSlots; ++slot)
            AppendHidden(column, first + slot)->m_nIndex = slot;
    }
}

void FillFadePlane(CColumnE& column)
{
    CElBlank* fade = AppendElement<CElBlank>(column, 23, 27);
    fade->m_bVisible = 0;
    if (column.m_pDesk)
        column.m_pDesk->m_pFade = fade;
}
