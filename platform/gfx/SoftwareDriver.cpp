#include "platform/gfx/SoftwareDriver.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/SoftwareRasterizer.h"
#include "platform/gfx/Surface.h"

namespace gfx {

DeviceDriverInfo_t SoftwareDeviceInfo() {
  DeviceDriverInfo_t info;
  info.description = "Velmora software rasterizer";
  info.name = "Software";
  DeviceDesc_t& d = info.desc;
  d.deviceGuid = GUID_SoftwareDevice;
  d.devCaps = 0;
  d.triCaps.rasterCaps = RASTERCAPS_ZTEST;
  d.triCaps.textureCaps = TEXTURECAPS_PERSPECTIVE | TEXTURECAPS_ALPHA;
  d.renderBitDepth = BD_16 | BD_32;
  d.zBufferBitDepth = BD_16 | BD_24 | BD_32;
  d.maxTextureWidth = 2048;
  d.maxTextureHeight = 2048;
  d.maxTextureBlendStages = 3;
  d.maxSimultaneousTextures = 3;
  for (Format_e f : {Format_e::A8R8G8B8, Format_e::X8R8G8B8, Format_e::R5G6B5, Format_e::A1R5G5B5, Format_e::A4R4G4B4})
    info.textureFormats.push_back(MakeFormat(f));
  for (Format_e f : {Format_e::Z16, Format_e::Z24, Format_e::Z32}) info.zBufferFormats.push_back(MakeFormat(f));
  return info;
}

namespace {

// Textures in A8R8G8B8 are read in place; every other format is widened once per content
// version and kept until a scene passes without using it.
class TextureCache : public soft::ITextureSource {
 public:
  soft::TextureView_t View(Surface_t& t) override {
    if (t.Format() == Format_e::A8R8G8B8)
      return {reinterpret_cast<const uint32_t*>(t.Pixels()), t.Pitch() / 4, static_cast<int32_t>(t.Width()),
              static_cast<int32_t>(t.Height())};
    Entry& e = m_entries[t.Serial()];
    e.used = true;
    if (e.version != t.ContentVersion() || e.width != t.Width() || e.height != t.Height() || e.texels.empty()) {
      e.version = t.ContentVersion();
      e.width = t.Width();
      e.height = t.Height();
      e.texels.resize(static_cast<size_t>(e.width) * e.height);
      const uint32_t bpp = BytesPerPixel(t.Format());
      for (uint32_t y = 0; y < e.height; ++y)
        for (uint32_t x = 0; x < e.width; ++x)
          e.texels[static_cast<size_t>(y) * e.width + x] = ReadArgb(t.Format(), t.Row(y) + x * bpp);
    }
    return {e.texels.data(), static_cast<int32_t>(e.width), static_cast<int32_t>(e.width),
            static_cast<int32_t>(e.height)};
  }
  // Entries of textures a whole scene did not use are dropped, so the cache does not keep the
  // memory of released surfaces.
  void EndScene() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      if (!it->second.used) {
        it = m_entries.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    uint64_t version = ~uint64_t{0};
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> texels;
    bool used = false;
  };
  std::unordered_map<uint64_t, Entry> m_entries;
};

class SoftwareDriver_t : public IDeviceDriver {
 public:
  Result_t BeginScene() override { return S_OK; }
  Result_t EndScene() override {
    m_textures.EndScene();
    return S_OK;
  }

  Result_t Clear(const DrawState_t& state, const Rect_t* rects, uint32_t count, uint32_t flags, Color_t color,
                 float z) override {
    Surface_t* rt = state.renderTarget;
    Surface_t* zs = state.zBuffer;
    const uint32_t zq = soft::QuantizeDepth(z);
    for (uint32_t i = 0; i < count; ++i) {
      const Rect_t& r = rects[i];
      if ((flags & CLEAR_TARGET) && rt && rt->Pixels()) {
        const Rect_t c = Intersect(r, *rt);
        const uint32_t bpp = BytesPerPixel(rt->Format());
        uint8_t px[4];
        WriteArgb(rt->Format(), color, px);
        for (int32_t y = c.top; y < c.bottom; ++y) {
          uint8_t* row = rt->Row(static_cast<uint32_t>(y)) + static_cast<size_t>(c.left) * bpp;
          if (bpp == 4) {
            uint32_t v;
            std::memcpy(&v, px, 4);
            std::fill_n(reinterpret_cast<uint32_t*>(row), c.Width(), v);
          } else if (bpp == 2) {
            uint16_t v;
            std::memcpy(&v, px, 2);
            std::fill_n(reinterpret_cast<uint16_t*>(row), c.Width(), v);
          } else {
            for (int32_t x = 0; x < c.Width(); ++x) std::memcpy(row + x * bpp, px, bpp);
          }
        }
      }
      if ((flags & CLEAR_ZBUFFER) && zs && zs->Pixels()) {
        const Rect_t c = Intersect(r, *zs);
        for (int32_t y = c.top; y < c.bottom; ++y)
          std::fill_n(reinterpret_cast<uint32_t*>(zs->Row(static_cast<uint32_t>(y))) + c.left, c.Width(), zq);
      }
    }
    return S_OK;
  }

  Result_t Draw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                uint32_t count) override {
    soft::DrawPrimitives(state, type, fvf, vertices, count, m_textures);
    return S_OK;
  }

  Result_t Validate(const DrawState_t& state, uint32_t* passes) override {
    const Result_t r = ValidateStages(state);
    if (passes) *passes = Succeeded(r) ? 1 : 0;
    return r;
  }

 private:
  static Rect_t Intersect(const Rect_t& r, const Surface_t& s) {
    return Rect_t{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, static_cast<int32_t>(s.Width())),
                  std::min(r.bottom, static_cast<int32_t>(s.Height()))};
  }

  TextureCache m_textures;
};

class SoftwareFactory_t : public IDeviceDriverFactory {
 public:
  SoftwareFactory_t() : m_info(SoftwareDeviceInfo()) {}
  const DeviceDriverInfo_t& Info() const override { return m_info; }
  Result_t CreateDriver(std::unique_ptr<IDeviceDriver>* out) override {
    if (!out) return E_INVALIDARG;
    *out = std::make_unique<SoftwareDriver_t>();
    return S_OK;
  }

 private:
  DeviceDriverInfo_t m_info;
};

}  // namespace

std::shared_ptr<IDeviceDriverFactory> MakeSoftwareDriverFactory() { return std::make_shared<SoftwareFactory_t>(); }

}  // namespace gfx
