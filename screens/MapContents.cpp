// The journey map desk's pictures, scenery, buttons and trophy holder (column types 16, 17, 19, 21 and
// 22); its track points come from the journey file (JourneyFile.cpp) and its fade plane with the board's.
#include "elements/MapScenery.h"
#include "screens/ColumnContents.h"

namespace {

constexpr int kMapPicture = 42;
// The parameter that tells the overlay from the map picture: only the picture of parameter 0 counts its
// settings and switches the scenery.
constexpr int kOverlayParam = 28;
constexpr int kTrophyHolder = 133;
constexpr int kFirstGroove = 79;
constexpr int kFirstTrophy = 106;
constexpr int kSlots = 27;
// Every slot of the holder sits this many pixels higher than its listed place.
constexpr int kSlotRaise = 22;

// The holder's slots in pixels from the screen centre, x right and y up, before the raise. The values
// are the holder picture's own (the grooves are not on an exact grid).
constexpr int kSlotPixels[kSlots][2] = {
    {134, -87},  {-123, 42}, {-123, -86}, {-187, 43},  {-59, 42},  {6, 42},    {-157, 106},
    {70, 42},    {-93, 106}, {37, 106},   {-58, -86},  {6, -86},   {-122, -22}, {135, 42},
    {198, 42},   {100, 106}, {198, -87},  {164, 106},  {70, -22},  {-187, -21}, {-58, -22},
    {-187, -86}, {134, -22}, {70, -86},   {6, -23},    {-28, 106}, {198, -23},
};

CElement* Append(CColumnE& column, int kind, bool hidden, int param = 0)
{
    CElement* element = AppendElement(column, kind, param);
    if (hidden)
        element->m_bVisible = 0;
    return element;
}

} // namespace

void FillMapPicture(CColumnE& column)
{
    Append(column, kMapPicture, false);
}

void FillMapSceneryFish(CColumnE& column)
{
    g_pMapFish = Append(column, 63, false);
    g_pMapOverlay = Append(column, kMapPicture, true, kOverlayParam);
    g_pMapFishSplash1 = Append(column, 49, true);
    g_pMapFishSplash2 = Append(column, 50, true);
    g_pMapFishSplash3 = Append(column, 49, true);
    g_pMapFishSplash4 = Append(column, 50, true);
    g_pMapMan = Append(column, 64, true);
    g_pMapManGlint1 = Append(column, 68, true);
    g_pMapManGlint2 = Append(column, 68, true);
}

void FillMapSceneryDrop(CColumnE& column)
{
    g_pMapDrop = Append(column, 48, false);
    g_pMapDropSplash1 = Append(column, 49, false);
    g_pMapDropSplash2 = Append(column, 50, false);
    g_pMapSteam = Append(column, 51, false);
    g_pMapCamel = Append(column, 55, false);
}

void FillMapButtons(CColumnE& column)
{
    // Main menu, start, trophies, story; then the start button's form at the journey's end.
    for (int kind : {71, 72, 73, 74})
        Append(column, kind, false);
    Append(column, 75, true);
}

void FillTrophyHolder(CColumnE& column)
{
    Append(column, kTrophyHolder, true);
    for (int first : {kFirstGroove, kFirstTrophy}) {
        for (int slot = 0; slot < kSlots; ++slot) {
            CElement* element = Append(column, first + slot, true);
            const float x = static_cast<float>(kSlotPixels[slot][0]);
            const float y = static_cast<float>(kSlotPixels[slot][1] + kSlotRaise);
            element->m_vPos = Vec3{x * 133.33333f / 400.0f, y * 100.0f / 300.0f, 0.0f};
        }
    }
}
