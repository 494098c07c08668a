#pragma once
// Writes a four-vertex quad in the standard order (lower left, upper left, lower right, upper right) of a
// world rectangle (top above bottom), the first texture pair from a texture rectangle (v growing
// downwards), the second and third pairs the whole picture mirrored left to right.
#include <cstdint>

#include "elements/ElementVertex.h"
#include "elements/RectF.h"

void WriteQuad(ElementVertex* v, const CRectF& world, const CRectF& texture, float z, uint32_t diffuse);
