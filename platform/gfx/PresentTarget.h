#pragma once
// The window side of presenting. The window layer implements IPresentTarget for each window the
// program renders into; the graphics layer hands it every finished frame. A window is known to the
// graphics layer only through this interface (it stands where the rendering code passes a window).
#include <cstdint>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Result.h"

namespace gfx {

// A finished frame: 32-bit pixels 0x00RRGGBB (the top byte is to be ignored), rows pitch pixels apart.
struct Frame_t {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;  // in pixels
};

enum class PresentMode_e {
  Fill,       // windowed: the frame fills the client area (scaled when the sizes differ)
  Letterbox,  // emulated full screen: the mode-sized frame is scaled with its aspect kept, bars black
};

class IPresentTarget {
 public:
  virtual ~IPresentTarget() = default;
  // The client area's size in pixels (the windowed back buffer is made this size).
  virtual Size_t ClientSize() const = 0;
  // The whole area the window shows frames in, bars included, in pixels, as the display has it at
  // this moment: a device that shows its frames itself scales them into it.
  virtual Size_t DrawableSize() const { return ClientSize(); }
  // Whether the window has the keyboard focus; an exclusive (full-screen) display loses its
  // cooperative level while its window has not.
  virtual bool HasFocus() const = 0;
  // Shows the frame. S_OK, or a failure code that the present passes on (DDERR_SURFACELOST when the
  // window cannot show frames at the moment).
  virtual Result_t Present(const Frame_t& frame, PresentMode_e mode) = 0;
};

}  // namespace gfx
