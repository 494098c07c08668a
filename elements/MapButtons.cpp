/*
 * g_rcMapStart spans 256 x 256 pixels, overhanging the screen's left and bottom edges.
 */
#include "elements/MapButtons.h"

const WindowRect_t g_rcMapStory{616, 455, 762, 492};
const WindowRect_t g_rcMapTrophies{616, 499, 762, 536};
const WindowRect_t g_rcMapMainMenu{616, 543, 762, 580};
const WindowRect_t g_rcMapStart{-14, 376, 242, 632};
