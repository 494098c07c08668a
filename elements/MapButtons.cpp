#include "elements/MapButtons.h"

const WindowRect_t g_rcMapButtonTop{616, 455, 762, 492};
const WindowRect_t g_rcMapButtonMiddle{616, 499, 762, 536};
const WindowRect_t g_rcMapButtonBottom{616, 543, 762, 580};
const WindowRect_t g_rcMapPlayArea{-14, 376, 242, 632};
