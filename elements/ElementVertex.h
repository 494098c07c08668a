#pragma once
// One vertex of an element's quad: position relative to the element (world units), diffuse colour
// (ARGB, alpha in the top byte) and three texture coordinate pairs. The first pair shows the element's
// picture; the second and third are always the whole picture mirrored left to right.
#include <cstdint>

struct ElementVertex
{
    float x, y, z;
    uint32_t diffuse;
    float tu0, tv0;
    float tu1, tv1;
    float tu2, tv2;
};

// Its vertex format: position, diffuse colour and three texture coordinate sets.
inline constexpr uint32_t kElementVertexFormat = 0x342;

static_assert(sizeof(ElementVertex) == 40, "the device reads 40-byte element vertices");
