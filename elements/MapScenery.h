#pragma once
// The journey map's animated scenery, in pixels of the 800 x 600 screen: the quad rectangle of each
// piece and the anchor point it is drawn around, and the three points of the fish's jump.
#include "platform/window/WindowLayer.h"

extern const WindowRect_t g_rcDrop;
extern const WindowPoint_t g_ptDrop;
// The two splashes of the drop's scenery column (kinds 49 and 50).
extern const WindowRect_t g_rcSplashA;
extern const WindowRect_t g_rcSplashB;
// The splashes of the fish's column: kinds 49 and 50 at its start (1, 2) and at its end (3, 4).
extern const WindowRect_t g_rcFishSplash1;
extern const WindowRect_t g_rcFishSplash2;
extern const WindowRect_t g_rcFishSplash3;
extern const WindowRect_t g_rcFishSplash4;
extern const WindowRect_t g_rcSteam;
extern const WindowRect_t g_rcCamel;
extern const WindowPoint_t g_ptFishStart;
extern const WindowPoint_t g_ptFishApex;
extern const WindowPoint_t g_ptFishEnd;
// The fish's quad: its start point +- (32, 16); and its anchor, a copy of the start point.
extern const WindowRect_t g_rcFish;
extern const WindowPoint_t g_ptFishHome;
extern const WindowRect_t g_rcFigure;
extern const WindowPoint_t g_ptFigure;
extern const WindowRect_t g_rcGlint1;
extern const WindowPoint_t g_ptGlint1;
extern const WindowRect_t g_rcGlint2;
extern const WindowPoint_t g_ptGlint2;

class CElement;

// The map's scenery elements, which the map picture's behaviour shows as the journey advances and whose
// loops drive one another; several share a kind (the splashes of the drop and of the fish, kinds 49 and
// 50, and the figure's two glints, kind 68) and are told apart by identity. The screen builder keeps
// them here when it makes the map; null until then.
extern CElement* g_pMapDrop;
extern CElement* g_pMapSteam;
extern CElement* g_pMapCamel;
extern CElement* g_pMapFish;
// A second map picture over the first, shown with the fish.
extern CElement* g_pMapOverlay;
extern CElement* g_pMapMan;
extern CElement* g_pMapDropSplash1;
extern CElement* g_pMapDropSplash2;
extern CElement* g_pMapFishSplash1;
extern CElement* g_pMapFishSplash2;
extern CElement* g_pMapFishSplash3;
extern CElement* g_pMapFishSplash4;
extern CElement* g_pMapManGlint1;
extern CElement* g_pMapManGlint2;

// How many times the map picture of parameter 0 has set its kind; 0 until the map's first frame, which
// therefore always sets the picture and the scenery's visible flags.
extern int g_nMapPictureSets;

// Back to the start-up values: every pointer null and no picture set (for tests that build maps one
// after another).
void ResetMapScenery();
