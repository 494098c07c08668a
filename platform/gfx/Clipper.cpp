/*
 * Records the window a clipper presents into, and counts live clippers in the shared system from
 * construction to destruction.
 */
#include "platform/gfx/Clipper.h"

namespace gfx {

Clipper_t::Clipper_t(std::shared_ptr<System_t> system) : m_system(std::move(system)) {
  ++m_system->Live().clippers;
}

Clipper_t::~Clipper_t() { --m_system->Live().clippers; }

Result_t Clipper_t::SetHWnd(uint32_t /*flags*/, IPresentTarget* window) {
  m_window = window;
  return S_OK;
}

Result_t Clipper_t::GetHWnd(IPresentTarget** out) const {
  if (!out) return E_INVALIDARG;
  *out = m_window;
  // *out is written even when no window is set, and is then null.
  return m_window ? S_OK : DDERR_NOHWND;
}

}  // namespace gfx
