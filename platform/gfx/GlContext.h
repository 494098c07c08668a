#pragma once
// The OpenGL 3.3 core context of the program's window, made through SDL, its functions reached
// through libepoxy. It lives as long as the window: the window's owner closes it before the window
// goes, and every later use fails quietly. One context serves each GL device made on the window in
// turn (start-up, every switch between window and full screen); the devices share its combiner
// programs, built when a state is first drawn (none while the device is only offered).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/GlCombinerProgram.h"

struct SDL_Window;

namespace gfx {


class GlContext_t {
 public:
  // A context on the window (which must have been made with SDL_WINDOW_OPENGL), with the combiner
  // program built; null when GL cannot be used there, the reason in *error.
  static std::shared_ptr<GlContext_t> Create(SDL_Window* window, std::string* error);
  ~GlContext_t();
  GlContext_t(const GlContext_t&) = delete;
  GlContext_t& operator=(const GlContext_t&) = delete;

  // Makes the context current on this thread; false once closed or when GL refuses.
  bool MakeCurrent();
  // Deletes the context (its objects go with it). Harmless twice.
  void Close();
  bool IsOpen() const { return m_context != nullptr; }

  // The swap that shows what was drawn into the window.
  void Swap();
  // Whether the driver honours a swap interval of 1 (frames then wait for the display).
  bool Paced() const { return m_paced; }
  // The GL renderer's own name ("llvmpipe (...)", a GPU's name...).
  const std::string& RendererName() const { return m_renderer; }

  // The combiner program for the key (GlCombinerProgram.h), built on first use; null when it cannot
  // be built (the reason in *error). The context must be current.
  GlCombinerProgram_t* Program(const GlProgramKey_t& key, std::string* error);

  // Whether draws that need no clipping are set up without the geometry stage (the default), and
  // how many were; for the tests and benchmarks that compare both ways.
  void SetPerVertexSetUp(bool on) { m_perVertexSetUp = on; }
  bool PerVertexSetUp() const { return m_perVertexSetUp; }
  void CountPerVertexDraw() { ++m_perVertexDraws; }
  uint64_t PerVertexDraws() const { return m_perVertexDraws; }

 private:
  GlContext_t() = default;

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  bool m_paced = false;
  std::string m_renderer;
  std::map<GlProgramKey_t, std::unique_ptr<GlCombinerProgram_t>> m_programs;
  bool m_perVertexSetUp = true;
  uint64_t m_perVertexDraws = 0;
};

}  // namespace gfx
