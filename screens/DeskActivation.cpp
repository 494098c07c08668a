// Switching desks on and off. A desk that is switched on is drawn and animated and has the pictures of
// its elements' kinds on the device; one that is switched off gives them back, so that only the screens
// in use hold texture memory. The board also adapts to the game mode when it is switched on: a Story
// Mode game shows the goal label and the grooves and trophies of the current journey track.
#include "core/ConsoleLog.h"
#include "elements/Element.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/KindTextures.h"
#include "screens/Desk.h"
#include "screens/DeskTextures.h"

#include <iterator>

namespace {

constexpr int kMenuLid = 9;
constexpr int kGoalLabel = 39;
constexpr int kLeftSidePicture = 40;
constexpr int kRightSidePicture = 41;
constexpr int kFirstGroove = 79;
constexpr int kLastGroove = 105;
constexpr int kFirstTrophy = 106;
constexpr int kLastTrophy = 132;
constexpr int kBoardSlots = 6;

// A journey track's share of the grooves and trophies: how many its board shows, and where its
// pictures start among the 27 of each.
struct JourneyTrack
{
    int grooves;
    int offset;
};
constexpr JourneyTrack kTracks[] = {{5, 0}, {5, 5}, {5, 10}, {6, 15}, {6, 21}};
constexpr int kTrackCount = static_cast<int>(std::size(kTracks));

// Where the grooves of slots 0 to 5 lie, and the trophy of the current point: pixels from the screen's
// centre, y up.
constexpr int kSlotPixels[kBoardSlots][2] = {{-310, -4}, {-231, -4}, {-310, -96}, {-231, -96}, {-310, -188}, {-231, -188}};
constexpr int kCurrentTrophyPixels[2] = {278, -96};

Vec3 CentrePixelsToWorld(const int (&pixels)[2])
{
    return Vec3{static_cast<float>(pixels[0]) * 133.33333f / 400.0f, static_cast<float>(pixels[1]) * 100.0f / 300.0f,
                0.0f};
}

bool IsGroove(int kind)
{
    return kind >= kFirstGroove && kind <= kLastGroove;
}

bool IsTrophy(int kind)
{
    return kind >= kFirstTrophy && kind <= kLastTrophy;
}

// Lays a groove or trophy out for the journey position and answers whether it shows. A track without
// a layout, or a slot outside the six, shows nothing and keeps its kind and place.
bool LayOutForJourney(CElement& element, int track, int point)
{
    const int slot = element.m_nIndex;
    if (track < 1 || track > kTrackCount || slot < 0 || slot >= kBoardSlots)
        return false;
    const JourneyTrack& layout = kTracks[track - 1];
    if (IsGroove(element.m_nKind)) {
        element.m_nKind = kFirstGroove + layout.offset + slot;
        element.m_vPos = CentrePixelsToWorld(kSlotPixels[slot]);
        return slot < layout.grooves;
    }
    element.m_nKind = kFirstTrophy + layout.offset + slot;
    element.m_vPos = slot < point ? CentrePixelsToWorld(kSlotPixels[slot]) : CentrePixelsToWorld(kCurrentTrophyPixels);
    return slot <= point;
}

} // namespace

void CDesk::SetActive(int active)
{
    if (g_pGame && this == &g_pGame->m_DeskBoard) {
        SetActiveBoard(active);
        return;
    }
    // The menu can be marked inactive while its pictures are still on the device (the lid's closing
    // animation clears the flag): switching it off then still gives them back.
    if (g_pGame && this == &g_pGame->m_DeskMenu && !m_bActive && !active) {
        const char* lid = KindTexturePath(kMenuLid);
        if (lid && GetDeskTextures().HasSurface(lid))
            m_bActive = 1;
    }
    active = active ? 1 : 0;
    if (m_bActive == active)
        return;
    m_bActive = active;
    // Loading time is no desk time.
    Pause(true);
    for (int c = 0; c < GetSize(); ++c) {
        CColumnE* column = GetAt(c);
        for (int e = 0; e < column->GetSize(); ++e) {
            if (CElement* element = column->GetAt(e))
                LoadKindTexture(active, element->m_nKind);
        }
    }
    Pause(false);
}

void CDesk::SetActiveBoard(int active)
{
    active = active ? 1 : 0;
    if (m_bActive == active)
        return;
    m_bActive = active;
    Pause(true);
    const bool story = g_StoryMode != 0;
    const int track = g_pGame ? g_pGame->m_DeskMap.m_nTrack : 0;
    const int point = g_pGame ? g_pGame->m_DeskMap.m_nPoint : 0;
    if (active && story && (track < 1 || track > kTrackCount))
        ConsoleWarningF("Journey track %d has no grooves or trophies: the board shows none", track);
    for (int c = 0; c < GetSize(); ++c) {
        CColumnE* column = GetAt(c);
        for (int e = 0; e < column->GetSize(); ++e) {
            CElement* element = column->GetAt(e);
            if (!element)
                continue;
            if (!active) {
                LoadKindTexture(0, element->m_nKind);
                continue;
            }
            bool show = true;
            const int kind = element->m_nKind;
            if (kind == kLeftSidePicture || kind == kRightSidePicture) {
                show = !story;
                element->m_bVisible = show;
            } else if (kind == kGoalLabel) {
                show = story;
                element->m_bVisible = show;
            } else if (IsGroove(kind) || IsTrophy(kind)) {
                show = story && LayOutForJourney(*element, track, point);
                element->m_bVisible = show;
            }
            LoadKindTexture(show, element->m_nKind);
            // It shows its present state at once.
            element->FrameMove();
        }
    }
    Pause(false);
}

void CDesk::LoadKindTexture(int load, int kind)
{
    // A text element, or a kind whose picture was never loaded, has no texture to switch.
    const char* path = KindTexturePath(kind);
    if (!path)
        return;
    if (load)
        GetDeskTextures().Load(path);
    else
        GetDeskTextures().Release(path);
}
