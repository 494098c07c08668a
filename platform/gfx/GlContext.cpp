/*
 * Creates the window's OpenGL 3.3 core context through SDL and caches combiner programs by key in
 * it. Create checks the window, asks SDL for a 3.3 core context, makes it current, confirms the
 * version through libepoxy and sets the swap interval. After that, Program, Swap and MakeCurrent
 * work only while the context handle is non-null. Close clears the handle, so every later call
 * does nothing or fails.
 */
#include "platform/gfx/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/gfx/GlCombinerProgram.h"

namespace gfx {

std::shared_ptr<GlContext_t> GlContext_t::Create(SDL_Window* window, std::string* error) {
  std::string ignored;
  // Lets each failure path assign a reason without testing error for null; with no caller string
  // the text goes to a local and is dropped.
  std::string& why = error ? *error : ignored;
  if (!window) {
    why = "no window";
    return nullptr;
  }
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
    why = "the window was not made for OpenGL";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // Whatever SDL makes later (its own renderer's context) starts from the defaults again.
  SDL_GL_ResetAttributes();
  if (!context) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<GlContext_t> c(new GlContext_t());
  c->m_window = window;
  c->m_context = context;
  // Made current before the version check, since libepoxy and glGetString query the current
  // context; on failure the shared_ptr's destructor runs Close, which deletes the SDL context.
  if (!c->MakeCurrent()) {
    why = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
    return nullptr;
  }
  // epoxy_gl_version reports major * 10 + minor, so 3.3 reads as 33; a GLES context fails the
  // desktop test.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    why = "the OpenGL context is older than 3.3";
    return nullptr;
  }
  if (const GLubyte* name = glGetString(GL_RENDERER)) c->m_renderer = reinterpret_cast<const char*>(name);
  // Swaps wait for the display's refresh: adaptive (a late frame is shown at once) where offered,
  // else every frame; the interval is read back, as a driver may accept and ignore it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  c->m_paced = SDL_GL_GetSwapInterval() != 0;
  return c;
}

GlContext_t::~GlContext_t() { Close(); }

bool GlContext_t::MakeCurrent() {
  if (!m_context) return false;
  // Skips the SDL call when this context is already current on this window.
  if (SDL_GL_GetCurrentContext() == m_context && SDL_GL_GetCurrentWindow() == m_window) return true;
  return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

void GlContext_t::Close() {
  if (!m_context) return;
  // Programs are deleted one by one only when the context can be made current; otherwise they go
  // with the context.
  if (MakeCurrent()) {
    for (auto& [key, program] : m_programs) glDeleteProgram(program->Id());
    // Releases the context from this thread before SDL deletes it.
    SDL_GL_MakeCurrent(m_window, nullptr);
  }
  m_programs.clear();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  m_context = nullptr;
}

GlCombinerProgram_t* GlContext_t::Program(const GlProgramKey_t& key, std::string* error) {
  auto it = m_programs.find(key);
  if (it == m_programs.end()) {
    std::unique_ptr<GlCombinerProgram_t> program = GlCombinerProgram_t::Build(key, error);
    if (!program) return nullptr;
    // Only a program that built is cached, so a key that failed is built again on the next call.
    it = m_programs.emplace(key, std::move(program)).first;
  }
  return it->second.get();
}

void GlContext_t::Swap() {
  if (m_context) SDL_GL_SwapWindow(m_window);
}

}  // namespace gfx
