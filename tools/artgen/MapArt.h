#pragma once
// The journey map's animated scenery (the drop and its splashes, steam, the camel, the fish, the
// lamp-keeper and her lantern's glints), its track points, its buttons and the journey's end.

#include "tools/artgen/Canvas.h"

namespace artgen {

void PaintDrop(Canvas_t& canvas);
// second: the later, wider splash.
void PaintSplash(Canvas_t& canvas, bool second);
// frame 0 to 3: kinds 51 to 54.
void PaintSteam(Canvas_t& canvas, int frame);
// frame 0 to 7: kinds 55 to 62.
void PaintCamel(Canvas_t& canvas, int frame);
void PaintFish(Canvas_t& canvas);
// frame 0 to 3: kinds 64 to 67.
void PaintFigure(Canvas_t& canvas, int frame);
void PaintGlint(Canvas_t& canvas);
void PaintTrackPoint(Canvas_t& canvas, bool reached);
// kind 71, 73 or 74.
void PaintMapButton(Canvas_t& canvas, int kind);
void PaintStart(Canvas_t& canvas);
void PaintJourneyComplete(Canvas_t& canvas);

} // namespace artgen
