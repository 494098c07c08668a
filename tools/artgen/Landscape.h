#pragma once
// The valley of the journey map in six stages. The first shows the dry year; each later stage
// brings one part of the valley back to life as the journey reaches it: the spring at the cliff,
// the hot springs in the basin, the oasis in the dunes, the lake, and at last the lamp on the hill.
// The route through the journey's points is drawn on every stage, the tracks already walked in
// gold.

#include "tools/artgen/Canvas.h"

namespace artgen {

// stage 0 to 5: kinds 42 to 47.
void PaintLandscape(Canvas_t& canvas, int stage);

} // namespace artgen
