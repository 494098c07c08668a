#include "platform/gfx/SoftwareDriver.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/RenderThreads.h"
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
      for (uint32_t y = 0; y < e.height; ++y)
        ReadArgbRow(t.Format(), t.Row(y), e.texels.data() + static_cast<size_t>(y) * e.width,
                    static_cast<int32_t>(e.width));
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

// Calls are drawn as they come with one render thread. With more, a scene's draws and clears are
// kept (vertex processing and set-up done at once) and drawn in horizontal bands on the threads when
// the scene ends or the CPU is about to touch a surface they write or read; the textures they read
// are held until then.
class SoftwareDriver_t : public IDeviceDriver {
 public:
  explicit SoftwareDriver_t(uint32_t threads) {
    if (threads > 1) m_threads = std::make_unique<RenderThreads_t>(threads);
  }
  ~SoftwareDriver_t() override { Flush(); }

  Result_t BeginScene() override { return S_OK; }
  Result_t EndScene() override {
    Flush();
    m_textures.EndScene();
    return S_OK;
  }

  Result_t Clear(const DrawState_t& state, const Rect_t* rects, uint32_t count, uint32_t flags, Color_t color,
                 float z) override {
    m_list.AddClear(state.renderTarget, state.zBuffer, rects, count, flags, color, z);
    if (!m_threads) Flush();
    return S_OK;
  }

  Result_t Draw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                uint32_t count) override {
    if (m_threads) {
      for (Surface_t* t : state.texture) {
        if (!t || std::any_of(m_held.begin(), m_held.end(), [t](const Ref<Surface_t>& h) { return h.Get() == t; }))
          continue;
        m_held.emplace_back(t);
        t->AddPendingReader(this);
      }
    }
    m_list.AddDraw(state, type, fvf, vertices, count, m_textures);
    if (!m_threads) Flush();
    return S_OK;
  }

  Result_t Validate(const DrawState_t& state, uint32_t* passes) override {
    const Result_t r = ValidateStages(state);
    if (passes) *passes = Succeeded(r) ? 1 : 0;
    return r;
  }

  void SyncToCpu(Surface_t& /*surface*/) override { Flush(); }

 private:
  void Flush() {
    if (!m_list.Empty()) {
      const int32_t rows = m_list.Rows();
      if (m_threads && rows > 1) {
        // More bands than threads, so that a thread whose bands are quiet takes on more of them:
        // eight a thread. Sprites fall anywhere, so a band's work varies: counting the pixels each
        // band of the frame bench's busy frame shades, the heaviest of 32 bands holds a third more
        // than the mean, and bands handed out in turn give 8 threads 92 % of the ideal speed-up
        // (64 bands: 98 %), while going through the frame's calls once more per band costs little.
        const int32_t wanted = std::min<int32_t>(static_cast<int32_t>(m_threads->Count()) * 8, std::max(rows / 4, 1));
        const int32_t height = (rows + wanted - 1) / wanted;
        const int32_t bands = (rows + height - 1) / height;
        m_threads->Run(static_cast<uint32_t>(bands), [this, height](uint32_t band) {
          const int32_t top = static_cast<int32_t>(band) * height;
          m_list.DrawRows(top, top + height);
        });
      } else {
        m_list.DrawRows(0, rows);
      }
      m_list.Reset();
    }
    for (Ref<Surface_t>& t : m_held) t->RemovePendingReader(this);
    m_held.clear();
  }

  TextureCache m_textures;
  soft::DrawList_t m_list;
  std::unique_ptr<RenderThreads_t> m_threads;
  std::vector<Ref<Surface_t>> m_held;
};

class SoftwareFactory_t : public IDeviceDriverFactory {
 public:
  explicit SoftwareFactory_t(uint32_t threads) : m_info(SoftwareDeviceInfo()), m_threads(threads) {}
  const DeviceDriverInfo_t& Info() const override { return m_info; }
  Result_t CreateDriver(std::unique_ptr<IDeviceDriver>* out) override {
    if (!out) return E_INVALIDARG;
    *out = std::make_unique<SoftwareDriver_t>(m_threads ? m_threads : RenderThreadCount());
    return S_OK;
  }

 private:
  DeviceDriverInfo_t m_info;
  uint32_t m_threads;
};

}  // namespace

std::shared_ptr<IDeviceDriverFactory> MakeSoftwareDriverFactory(uint32_t renderThreads) {
  return std::make_shared<SoftwareFactory_t>(renderThreads);
}

}  // namespace gfx
