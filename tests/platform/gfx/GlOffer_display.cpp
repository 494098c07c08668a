// The window's GL context under a real X server: whether its renderer becomes the hardware device
// follows the environment. The test machines' Mesa draws on the CPU, so there the default holds the GL
// device back; on a GPU it is always offered.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlDriver.h"
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/System.h"

using namespace gfx;

namespace {

// Sets (or, for null, unsets) an environment variable for the scope and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class GlOfferOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("gl offer", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Offers GL on a fresh system with the two variables set as given (null: unset).
  GlOffer_t Offer(const char* forcedDevice, const char* softwareGl) {
    ScopedVariable device("VELMORA_DEVICE", forcedDevice);
    ScopedVariable software("VELMORA_SOFTWARE_GL", softwareGl);
    GlOffer_t offer = OfferGlDevice(*system, window);
    EXPECT_FALSE(offer.renderer.empty()) << offer.error;
    EXPECT_EQ(offer.factory != nullptr, system->FindDevice(GUID_HalDevice) != nullptr);
    return offer;
  }
  void Withdraw(GlOffer_t& offer) {
    if (offer.factory) WithdrawGlDevice(*system, *offer.factory);
    EXPECT_EQ(system->FindDevice(GUID_HalDevice), nullptr);
  }

  SDL_Window* window = nullptr;
  std::shared_ptr<System_t> system = System_t::Create();
};

TEST_F(GlOfferOnWindow, TheEnvironmentDecidesForARendererOnTheCpu) {
  GlOffer_t probe = Offer(nullptr, nullptr);
  ASSERT_FALSE(probe.renderer.empty());
  EXPECT_EQ(probe.softwareRenderer, IsSoftwareGlRenderer(probe.renderer));
  if (!probe.softwareRenderer) {
    // A GPU's renderer: offered whatever the environment says.
    EXPECT_NE(probe.factory, nullptr);
    Withdraw(probe);
    GTEST_SKIP() << "the GL renderer \"" << probe.renderer << "\" is a GPU's";
  }
  // Held back by default: no device, and the context made to learn the renderer is closed again.
  EXPECT_EQ(probe.factory, nullptr);
  EXPECT_NE(system->FindDevice(GUID_SoftwareDevice), nullptr);

  const struct {
    const char* forcedDevice;
    const char* softwareGl;
    bool offered;
  } cases[] = {
      {nullptr, "1", true},
      {"OpenGL", nullptr, true},
      {"opengl", "0", true},
      {nullptr, "0", false},
      {"Software", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.forcedDevice ? c.forcedDevice : "(unset)") + " / " +
                 (c.softwareGl ? c.softwareGl : "(unset)"));
    GlOffer_t offer = Offer(c.forcedDevice, c.softwareGl);
    EXPECT_EQ(offer.renderer, probe.renderer);
    ASSERT_EQ(offer.factory != nullptr, c.offered);
    if (offer.factory) {
      // The offered device works: it is the window's GL device.
      EXPECT_EQ(offer.factory->Info().name, "OpenGL");
      EXPECT_TRUE(offer.factory->Context()->IsOpen());
      std::unique_ptr<IDeviceDriver> driver;
      EXPECT_EQ(offer.factory->CreateDriver(&driver), S_OK);
      EXPECT_NE(driver, nullptr);
    }
    Withdraw(offer);
  }
}

}  // namespace
