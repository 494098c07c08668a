#pragma once
// Plain records of the 3D device: matrices, viewport, material, colours.
#include <cstdint>

namespace gfx {

// 4x4 matrix applied to row vectors (v' = v * M, translation in row 4), entries _11 ... _44.
struct Matrix_t {
  float _11 = 1, _12 = 0, _13 = 0, _14 = 0;
  float _21 = 0, _22 = 1, _23 = 0, _24 = 0;
  float _31 = 0, _32 = 0, _33 = 1, _34 = 0;
  float _41 = 0, _42 = 0, _43 = 0, _44 = 1;
  float& At(int row, int col) { return (&_11)[row * 4 + col]; }
  float At(int row, int col) const { return (&_11)[row * 4 + col]; }
  friend bool operator==(const Matrix_t&, const Matrix_t&) = default;
};
Matrix_t Multiply(const Matrix_t& a, const Matrix_t& b);  // a * b

struct Viewport_t {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
  friend bool operator==(const Viewport_t&, const Viewport_t&) = default;
};

struct ColorValue_t {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const ColorValue_t&, const ColorValue_t&) = default;
};

struct Material_t {
  ColorValue_t diffuse, ambient, specular, emissive;
  float power = 0;
  friend bool operator==(const Material_t&, const Material_t&) = default;
};

using Color_t = uint32_t;  // ARGB, alpha in the top byte

}  // namespace gfx
