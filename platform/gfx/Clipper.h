#pragma once
// A clipper ties the primary surface to the window whose client area a windowed present fills.
#include <cstdint>

#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/System.h"

namespace gfx {

class IPresentTarget;

class Clipper_t : public RefCounted_t {
 public:
  explicit Clipper_t(std::shared_ptr<System_t> system);
  Result_t SetHWnd(uint32_t flags, IPresentTarget* window);
  Result_t GetHWnd(IPresentTarget** out) const;
  IPresentTarget* Window() const { return m_window; }

 protected:
  ~Clipper_t() override;

 private:
  std::shared_ptr<System_t> m_system;
  IPresentTarget* m_window = nullptr;
};

}  // namespace gfx
