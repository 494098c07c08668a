// The bitmap font's costs. Building the atlas: laying out and rendering the alphabet of the game's
// text font through FreeType, beside the two cached paths the game takes at start-up (the font's own
// bitmap, and the texture manager's Targa). Drawing: a 64-character line of text on the software
// device, beside one draw of the same quads made beforehand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fs/AppFolder.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/PresentTarget.h"
#include "render/BitmapFont.h"
#include "render/FakeDisplayDrivers.h"
#include "render/GraphicsDevice.h"
#include "render/TextureManager.h"

namespace {

constexpr const char* kFace = "Comic Sans MS";
constexpr uint32_t kHeight = 22;
const char kLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 times!!";

class SinkWindow : public gfx::IPresentTarget
{
public:
    gfx::Size_t ClientSize() const override { return {800, 600}; }
    bool HasFocus() const override { return true; }
    gfx::Result_t Present(const gfx::Frame_t&, gfx::PresentMode_e) override { return gfx::S_OK; }
};

// A software device, and a scratch application folder holding the font's cache files.
struct FontRig
{
    FakeDisplayDrivers_t drivers;
    SinkWindow window;
    GraphicsDevice device;
    std::string folder;
    bool ok = false;

    FontRig()
    {
        folder = (std::filesystem::temp_directory_path() / "velmora_font_bench").string() + "/";
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder);
        ok = gfx::Succeeded(device.Initialize(&window, nullptr, &gfx::GUID_SoftwareDevice, nullptr, GDF_ZBUFFER)) &&
             gfx::Succeeded(BuildBitmapFontCache(kFace, kHeight, BitmapFontStyle::Bold, 2048, folder));
    }
    ~FontRig()
    {
        TextureManager_DestroyAll();
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    gfx::Device_t* Device() { return device.GetDevice(); }
};

void BM_FontBuildWithFreeType(benchmark::State& state)
{
    for (auto _ : state) {
        BitmapFont font(kFace, kHeight, BitmapFontStyle::Bold);
        std::unique_ptr<GlyphBitmap_t> pixels;
        if (gfx::Failed(font.BuildAtlasImage(2048, pixels))) {
            state.SkipWithError("no atlas");
            return;
        }
        benchmark::DoNotOptimize(pixels->Pixels());
    }
}
BENCHMARK(BM_FontBuildWithFreeType)->Unit(benchmark::kMillisecond);

// state.range(0): 0 the font's own bitmap; 1 the Targa, its surface already restored by the texture
// manager (as every picture's is before the fonts are built); 2 the Targa, restored for the font.
void BM_FontAtlasFromCache(benchmark::State& state)
{
    FontRig rig;
    if (!rig.ok) {
        state.SkipWithError("no device or cache");
        return;
    }
    if (state.range(0)) {
        // The shipped form: white glyphs whose alpha is the coverage.
        BitmapFont probe(kFace, kHeight, BitmapFontStyle::Bold);
        std::unique_ptr<GlyphBitmap_t> pixels;
        probe.BuildAtlasImage(2048, pixels);
        std::vector<uint8_t> tga(18, 0);
        tga[2] = 2;
        tga[12] = pixels->Width() & 0xFF;
        tga[13] = pixels->Width() >> 8;
        tga[14] = pixels->Height() & 0xFF;
        tga[15] = pixels->Height() >> 8;
        tga[16] = 32;
        tga[17] = 0x28;
        for (int32_t i = 0; i < pixels->Width() * pixels->Height(); ++i)
            tga.insert(tga.end(), {0xFF, 0xFF, 0xFF, static_cast<uint8_t>(pixels->Pixels()[i])});
        const std::string name = probe.CachePath(rig.folder, ".tga");
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(tga.data(), 1, tga.size(), f);
        std::fclose(f);
        TextureManager_CreateFromFile(name.c_str(), 0, 0);
    }
    for (auto _ : state) {
        BitmapFont font(kFace, kHeight, BitmapFontStyle::Bold);
        if (gfx::Failed(font.CreateAtlas(rig.Device()))) {
            state.SkipWithError("no atlas");
            return;
        }
        if (state.range(0) == 2)
            TextureManager_InvalidateAll();
    }
}
BENCHMARK(BM_FontAtlasFromCache)->ArgName("source")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// state.range(0): 1 draws through the font, 0 draws the same quads directly.
void BM_FontDrawLine(benchmark::State& state)
{
    FontRig rig;
    BitmapFont font(kFace, kHeight, BitmapFontStyle::Bold);
    if (!rig.ok || gfx::Failed(font.CreateAtlas(rig.Device())) || gfx::Failed(font.CreateStateBlocks())) {
        state.SkipWithError("no font");
        return;
    }
    gfx::Device_t& d = *rig.Device();
    d.BeginScene();
    const float scale = 0.04f;
    // The quads the font makes, kept for the direct draw.
    font.DrawText(-0.9f, 0.0f, 0.5f, scale, scale, 0xFFFFFFFF, kLine);
    const auto glyphs = std::count_if(std::begin(kLine), std::end(kLine) - 1, [](char c) { return c != ' '; });
    const std::vector<FontVertex> quads(font.m_vertices->begin(), font.m_vertices->begin() + 6 * glyphs);
    const bool throughFont = state.range(0) != 0;
    if (!throughFont)
        d.ApplyStateBlock(font.m_drawStateBlock);
    for (auto _ : state) {
        if (throughFont)
            font.DrawText(-0.9f, 0.0f, 0.5f, scale, scale, 0xFFFFFFFF, kLine);
        else
            d.DrawPrimitive(gfx::PT_TRIANGLELIST, gfx::FVF_SCREEN, quads.data(), static_cast<uint32_t>(quads.size()),
                            0);
    }
    d.EndScene();
    font.ReleaseStateBlocks();
    state.SetItemsProcessed(state.iterations() * (sizeof kLine - 1));
}
BENCHMARK(BM_FontDrawLine)->ArgName("font")->Arg(1)->Arg(0);

} // namespace
