// A run-length-encoded 32-bit Targa with a soft alpha edge, loaded and restored through the texture
// manager and the per-frame stage reset, drawn with alpha blending by the software rasterizer over
// two backgrounds; compared with tests/platform/gfx/golden/render_texture_targa_alpha.ppm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TextureTestSupport.h"
#include "platform/gfx/States.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

using namespace texturetest;

namespace {

struct ScreenVertex // FVF_SCREEN
{
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

void DrawRect(gfx::Device_t& d, float l, float t, float r, float b, uint32_t color)
{
    const ScreenVertex v[4] = {{l, b, 0.5f, 1, color, 0, 1},
                               {l, t, 0.5f, 1, color, 0, 0},
                               {r, b, 0.5f, 1, color, 1, 1},
                               {r, t, 0.5f, 1, color, 1, 0}};
    ASSERT_EQ(d.DrawPrimitive(gfx::PT_TRIANGLESTRIP, gfx::FVF_SCREEN, v, 4, 0), gfx::S_OK);
}

// 32 x 32: red grows to the right, green downwards; alpha is opaque inside a disc and falls off to 0
// over a soft rim. Stored bottom row first, one raw packet per row.
Bytes DiscTarga()
{
    TargaSpec s;
    s.imageType = 10;
    s.width = 32;
    s.height = 32;
    s.depth = 32;
    s.descriptor = 0;
    for (int fileRow = 0; fileRow < 32; ++fileRow) {
        const int y = 31 - fileRow;
        s.data.push_back(0x1F);
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            const float a = std::clamp((15.5f - d) / 5.0f, 0.0f, 1.0f);
            const uint32_t rgba = uint32_t(x * 8) << 24 | uint32_t(y * 8) << 16 | 0xC0u << 8 |
                                  static_cast<uint32_t>(std::lround(a * 255));
            PutPixel(s.data, rgba, 4);
        }
    }
    return BuildTarga(s);
}

using TextureGolden = TextureTest;

TEST_F(TextureGolden, TargaWithAlphaOnTheSoftwareDevice)
{
    DeviceRig device;
    device.Create(gfx::GUID_SoftwareDevice);
    gfx::Device_t& d = *device.Device();
    const std::string disc = Put("disc.tga", DiscTarga());
    ASSERT_EQ(TextureManager_CreateFromFile(disc.c_str(), 0, 0), gfx::S_OK);
    EXPECT_TRUE(TextureManager_Find(disc.c_str())->m_hasAlpha);

    ASSERT_EQ(d.BeginScene(), gfx::S_OK);
    ASSERT_EQ(d.Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF203040, 1.0f, 0), gfx::S_OK);
    d.SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    // The left half yellow, drawn with the built-in stage 0 and no texture.
    ApplyTextureStageSettings(&d);
    DrawRect(d, 0, 0, 32, 48, 0xFFE0C020);
    // The disc over both halves: the stage texture changed, so this frame's reset restores it.
    g_StageTextureName[0] = disc;
    g_TextureStagesChanged = 1;
    ApplyTextureStageSettings(&d);
    ASSERT_TRUE(TextureManager_GetSurface(disc.c_str()));
    EXPECT_EQ(TextureManager_GetSurface(disc.c_str())->Format(), gfx::Format_e::A8R8G8B8);
    d.SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    d.SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    DrawRect(d, 8, 4, 56, 44, 0xFFFFFFFF);
    ASSERT_EQ(d.EndScene(), gfx::S_OK);

    gfxtest::ExpectGolden(*device.rig.back, "render_texture_targa_alpha");
}

} // namespace
