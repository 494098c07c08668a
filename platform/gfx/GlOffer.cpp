/*
 * Decides whether the window's GL context becomes a registered hardware device, and removes it
 * again. OfferGlDevice makes the context, reads its renderer name, and asks OffersGlRenderer,
 * which holds back renderers whose names mark CPU drawing unless the environment asks for them. An
 * offered context passes to a new factory that owns it and is added to the system; any other
 * context is closed at once. GpuReachable and GlWorthProbing let a caller skip making a context at
 * all when no GPU device node can be opened.
 */
#include "platform/gfx/GlOffer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlDriver.h"
#include "platform/gfx/System.h"

namespace gfx {

namespace {

std::string Lowered(std::string text) {
  // The char goes through unsigned char because std::tolower on a negative char value is
  // undefined.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool IsSoftwareGlRenderer(const std::string& renderer) {
  const std::string name = Lowered(renderer);
  // Any substring match counts, so "llvmpipe (LLVM ...)" in any case is a CPU renderer.
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

bool SoftwareGlAskedFor(const char* forcedDevice, const char* softwareGl) {
  // Only the exact text "1" counts; "true" or "yes" does not.
  if (softwareGl && std::strcmp(softwareGl, "1") == 0) return true;
  // The name comes from the device info itself, so this check follows any rename of the GL device.
  return forcedDevice && Lowered(forcedDevice) == Lowered(GlDeviceInfo(std::string()).name);
}

bool OffersGlRenderer(const std::string& renderer, const char* forcedDevice, const char* softwareGl) {
  return !IsSoftwareGlRenderer(renderer) || SoftwareGlAskedFor(forcedDevice, softwareGl);
}

bool GpuReachable(const std::string& devFolder) {
  namespace fs = std::filesystem;
  const auto usable = [](const fs::path& node) { return access(node.c_str(), R_OK | W_OK) == 0; };
  std::error_code error;
  // The error_code overloads stop the loop without throwing when the dri folder is missing or
  // cannot be read.
  for (fs::directory_iterator it(fs::path(devFolder) / "dri", error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // rfind(prefix, 0) == 0 tests for a leading prefix.
    if ((name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) && usable(it->path())) return true;
  }
  // The NVIDIA device counts only when both of its nodes can be opened.
  return usable(fs::path(devFolder) / "nvidia0") && usable(fs::path(devFolder) / "nvidiactl");
}

bool GlWorthProbing(bool gpuReachable, const char* forcedDevice, const char* softwareGl) {
  return gpuReachable || SoftwareGlAskedFor(forcedDevice, softwareGl);
}

GlOffer_t OfferGlDevice(System_t& system, SDL_Window* window) {
  GlOffer_t offer;
  std::shared_ptr<GlContext_t> context = GlContext_t::Create(window, &offer.error);
  // Create has written its reason to offer.error, and factory stays null.
  if (!context) return offer;
  offer.renderer = context->RendererName();
  offer.softwareRenderer = IsSoftwareGlRenderer(offer.renderer);
  if (!OffersGlRenderer(offer.renderer, std::getenv("VELMORA_DEVICE"), std::getenv("VELMORA_SOFTWARE_GL"))) {
    // Renderer and softwareRenderer stay filled, so the caller can report what was held back.
    context->Close();
    return offer;
  }
  offer.factory = std::make_shared<GlDriverFactory_t>(std::move(context));
  system.AddDevice(offer.factory);
  return offer;
}

void WithdrawGlDevice(System_t& system, GlDriverFactory_t& factory) {
  system.RemoveDevice(factory.Info().desc.deviceGuid);
  // A factory may hold no context, so the context is closed only when there is one.
  if (factory.Context()) factory.Context()->Close();
}

}  // namespace gfx
