#pragma once
// Integer rectangles and sizes, in pixels. A rectangle includes left/top and excludes right/bottom.
#include <cstdint>

namespace gfx {

struct Rect_t {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect_t&, const Rect_t&) = default;
};

struct Size_t {
  int32_t width = 0, height = 0;
  friend bool operator==(const Size_t&, const Size_t&) = default;
};

}  // namespace gfx
