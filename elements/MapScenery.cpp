/*
 * Defines the fixed pixel geometry of the map's scenery and the element pointers that the screen
 * builder fills; ResetMapScenery nulls those pointers again.
 */
#include "elements/MapScenery.h"

#include <initializer_list>

const WindowRect_t g_rcDrop{615, 289, 647, 321};
const WindowPoint_t g_ptDrop{631, 296};
const WindowRect_t g_rcSplashA{571, 374, 699, 438};
const WindowRect_t g_rcSplashB{552, 373, 680, 437};
// Splashes 1 and 3 are centred near x 63 and x 116, beside the fish's start and end points.
const WindowRect_t g_rcFishSplash1{31, 221, 95, 253};
const WindowRect_t g_rcFishSplash2{19, 217, 95, 255};
const WindowRect_t g_rcFishSplash3{84, 221, 148, 253};
const WindowRect_t g_rcFishSplash4{74, 217, 150, 255};
const WindowRect_t g_rcSteam{23, 88, 278, 344};
const WindowRect_t g_rcCamel{378, 175, 506, 303};
// The jump is symmetric: start and end share y 278, and the apex x 89 lies midway between 61 and
// 117, 128 pixels higher.
const WindowPoint_t g_ptFishStart{61, 278};
const WindowPoint_t g_ptFishApex{89, 150};
const WindowPoint_t g_ptFishEnd{117, 278};
// Made from the start point, which is defined above them.
const WindowRect_t g_rcFish{g_ptFishStart.x - 32, g_ptFishStart.y - 16, g_ptFishStart.x + 32, g_ptFishStart.y + 16};
// Takes its value from g_ptFishStart, which must stay defined above it in this file.
const WindowPoint_t g_ptFishHome = g_ptFishStart;
const WindowRect_t g_rcFigure{650, 193, 682, 225};
const WindowPoint_t g_ptFigure{658, 202};
const WindowRect_t g_rcGlint1{629, 149, 693, 181};
const WindowPoint_t g_ptGlint1{657, 164};
const WindowRect_t g_rcGlint2{672, 146, 720, 170};
const WindowPoint_t g_ptGlint2{693, 156};

CElement* g_pMapDrop = nullptr;
CElement* g_pMapSteam = nullptr;
CElement* g_pMapCamel = nullptr;
CElement* g_pMapFish = nullptr;
CElement* g_pMapOverlay = nullptr;
CElement* g_pMapMan = nullptr;
CElement* g_pMapDropSplash1 = nullptr;
CElement* g_pMapDropSplash2 = nullptr;
CElement* g_pMapFishSplash1 = nullptr;
CElement* g_pMapFishSplash2 = nullptr;
CElement* g_pMapFishSplash3 = nullptr;
CElement* g_pMapFishSplash4 = nullptr;
CElement* g_pMapManGlint1 = nullptr;
CElement* g_pMapManGlint2 = nullptr;
int g_nMapPictureSets = 0;

void ResetMapScenery()
{
    // Loops over the pointers' addresses to null all fourteen; a pointer added to the header must
    // also be added to this list.
    for (CElement** pointer : {&g_pMapDrop, &g_pMapSteam, &g_pMapCamel, &g_pMapFish, &g_pMapOverlay, &g_pMapMan,
                               &g_pMapDropSplash1, &g_pMapDropSplash2, &g_pMapFishSplash1, &g_pMapFishSplash2,
                               &g_pMapFishSplash3, &g_pMapFishSplash4, &g_pMapManGlint1, &g_pMapManGlint2})
        *pointer = nullptr;
    g_nMapPictureSets = 0;
}
