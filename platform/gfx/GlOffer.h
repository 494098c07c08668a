#pragma once
// When the window's OpenGL context becomes the program's hardware device. A GL renderer that draws on
// the CPU (Mesa's llvmpipe, softpipe or swrast, as under Xvfb or without a GPU driver) is many times
// slower than the software rasterizer, so it is held back unless asked for: VELMORA_DEVICE naming the
// GL device ("OpenGL", any case) or VELMORA_SOFTWARE_GL=1. A GPU's renderer is always offered.
#include <memory>
#include <string>

struct SDL_Window;

namespace gfx {

class GlDriverFactory_t;
class System_t;

// Whether the renderer string (GL_RENDERER) names a renderer that draws on the CPU.
bool IsSoftwareGlRenderer(const std::string& renderer);

// Whether the environment asks for the GL device even on a renderer that draws on the CPU, given the
// values of VELMORA_DEVICE and VELMORA_SOFTWARE_GL (null when unset).
bool SoftwareGlAskedFor(const char* forcedDevice, const char* softwareGl);

// Whether the GL device on that renderer is offered, given the values of VELMORA_DEVICE and
// VELMORA_SOFTWARE_GL (null when unset).
bool OffersGlRenderer(const std::string& renderer, const char* forcedDevice, const char* softwareGl);

// Whether this process can reach a GPU at all: a DRM node (dri/card*, dri/renderD*) or a vendor
// driver's node (nvidia0...) under devFolder that it may open for reading and writing. Without one,
// every GL renderer the process could get draws on the CPU.
bool GpuReachable(const std::string& devFolder = "/dev");

// Whether a window is worth making for GL and asking GL for its renderer: a GPU may be there, or the
// environment asks for the GL device even on the CPU. Otherwise no GL is loaded at all: loading a GL
// that draws on the CPU (its compiler libraries among it) costs tens of megabytes and start-up time
// for a device that would only be held back.
bool GlWorthProbing(bool gpuReachable, const char* forcedDevice, const char* softwareGl);

// What became of the window's GL context.
struct GlOffer_t {
  // The GL device registered on the system; null when it is not offered.
  std::shared_ptr<GlDriverFactory_t> factory;
  // The GL renderer's name; empty when no context could be made.
  std::string renderer;
  // Why no context could be made.
  std::string error;
  bool softwareRenderer = false;
};

// Makes the GL context on the window and, when its renderer is offered (OffersGlRenderer with the
// process environment), registers the GL device on the system after the kinds already there. A
// context that is not offered is closed again.
GlOffer_t OfferGlDevice(System_t& system, SDL_Window* window);
// Takes the GL device off the system and closes its context: called before the window goes.
void WithdrawGlDevice(System_t& system, GlDriverFactory_t& factory);

}  // namespace gfx
