/*
 * Sets up and tears down the drawing fixture and reads the fake device's log. SetUp swaps
 * recording fonts into the game and empties the loaded-texture list. MakeDevice or SetUpScene
 * gives the game a device with a scene already begun. LoadPictures writes one Targa per kind and
 * registers it, so that the kind number is the index into g_LoadedTextures, which SurfaceOf relies
 * on. Tests then fill the desk through Column and Add, and inspect draws through Draws, VerticesOf
 * and DiffuseAt. TearDown ends any open scene before deleting the desk's columns.
 */
#include "DrawingFixture.h"

#include <cstring>
#include <string>

#include "game/GameOptions.h"
#include "game/KindTextures.h"
#include "render/D3DUtil.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

namespace elementstest {

// Each channel is a different multiple of k = kind + 1 cut to one byte; kind 0 gives R 97, G 121,
// B 183, that is 0x6179B7.
uint32_t KindColour(int kind)
{
    // Well apart for neighbouring kinds, never black.
    const uint32_t k = static_cast<uint32_t>(kind) + 1;
    return ((k * 97u) & 0xFF) << 16 | ((k * 57u + 64u) & 0xFF) << 8 | ((k * 151u + 32u) & 0xFF);
}

// The game owns both fonts through its unique pointers; the raw pointers stay valid only while the
// game keeps them.
void DrawingTest::SetUp()
{
    TextureTest::SetUp();
    g_LoadedTextures.clear();
    auto popup = std::make_unique<RecordingFont>("Popup");
    auto mono = std::make_unique<RecordingFont>("Mono");
    popupFont = popup.get();
    monoFont = mono.get();
    game.m_pFont = std::move(popup);
    game.m_pFontMono = std::move(mono);
    game.m_nState = 8;
}

// CompareGolden has already ended the scene in golden tests, so the scene is ended here only when
// one is still open.
void DrawingTest::TearDown()
{
    if (dev.Device() && dev.Device()->InScene())
        dev.Device()->EndScene();
    desk.DeleteColumns();
    g_LoadedTextures.clear();
    TextureTest::TearDown();
}

// An ASSERT in this helper returns only from it, so a failed device still lets the calling test
// run on.
void DrawingTest::MakeDevice(const gfx::Guid_t& guid, int32_t width, int32_t height)
{
    dev.window.size = {width, height};
    dev.Create(guid);
    ASSERT_NE(dev.Device(), nullptr);
    game.device = dev.Device();
    ASSERT_EQ(dev.Device()->BeginScene(), gfx::S_OK);
}

void DrawingTest::SetUpScene(int32_t width, int32_t height, float eyeZ, float aspect, uint32_t clear)
{
    MakeDevice(gfx::GUID_SoftwareDevice, width, height);
    gfx::Device_t& d = *dev.Device();
    gfx::Matrix_t view, projection;
    ASSERT_EQ(SetViewMatrix(view, {0, 0, eyeZ}, {0, 0, 0}, {0, 1, 0}), gfx::S_OK);
    ASSERT_EQ(SetProjectionMatrix(projection, 0.5235988f, aspect, 1.0f, 1000.0f), gfx::S_OK);
    d.SetTransform(gfx::TRANSFORM_VIEW, view);
    d.SetTransform(gfx::TRANSFORM_PROJECTION, projection);
    d.SetRenderState(gfx::RS_LIGHTING, 0);
    // Clears colour and depth together, with depth 1.0 as the far value, so every golden starts
    // from the same target.
    ASSERT_EQ(d.Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, clear, 1.0f, 0), gfx::S_OK);
    // What the frame drawing sets before any desk.
    ApplyTextureStageSettings(&d);
    d.SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    d.SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    d.SetRenderState(gfx::RS_COLORVERTEX, 1);
}

// The scene must be ended before the back buffer is read for the comparison.
void DrawingTest::CompareGolden(const char* name)
{
    ASSERT_EQ(dev.Device()->EndScene(), gfx::S_OK);
    gfxtest::ExpectGolden(*dev.rig.back, name);
}

// Kinds run from 0 to lastKind inclusive; a default picture is 2x2 pixels of KindColour shifted up
// one byte with alpha 0xFF, so kind 0 becomes 0x6179B7FF. A test's own picture is used only when
// its slot exists and holds pixels.
void DrawingTest::LoadPictures(int lastKind)
{
    // These pictures are the list, whatever turns a set-up gave the kinds before.
    g_LoadedTextures.clear();
    for (int kind = 0; kind <= lastKind; ++kind) {
        Picture p;
        if (static_cast<size_t>(kind) < pictures.size() && !pictures[static_cast<size_t>(kind)].rgba.empty())
            p = pictures[static_cast<size_t>(kind)];
        else
            p = {2, 2, std::vector<uint32_t>(4, KindColour(kind) << 8 | 0xFF)};
        const std::string path = Put("kind" + std::to_string(kind) + ".tga", texturetest::Targa32(p.width, p.height, p.rgba));
        ASSERT_EQ(TextureManager_CreateFromFile(path.c_str(), 0, 0), gfx::S_OK);
        g_LoadedTextures.push_back(path);
    }
    if (dev.Device())
        TextureManager_RestoreAll(dev.Device());
}

// desk.Add returns the new column's index, and the desk keeps ownership of the column.
CColumnE* DrawingTest::Column(int type, int key)
{
    return desk.GetAt(desk.Add(std::make_unique<CColumnE>(&desk, type, key)));
}

// The raw pointer is taken before the move and stays valid while the column holds the element.
CElement* DrawingTest::Add(CColumnE* column, int kind, int param)
{
    auto element = std::make_unique<CElement>(column, kind, param);
    CElement* raw = element.get();
    column->Add(std::move(element));
    return raw;
}

std::vector<gfx::FakeCall_t> DrawingTest::Draws() const
{
    std::vector<gfx::FakeCall_t> draws;
    for (const gfx::FakeCall_t& c : dev.fake->calls)
        if (c.kind == gfx::FakeCall_t::Draw)
            draws.push_back(c);
    return draws;
}

gfx::Surface_t* DrawingTest::SurfaceOf(int kind) const
{
    return TextureManager_GetSurface(g_LoadedTextures.at(static_cast<size_t>(kind)).c_str()).Get();
}

// Any trailing bytes short of a whole vertex are dropped; memcpy copies into properly aligned
// vertices.
std::vector<ElementVertex> VerticesOf(const gfx::FakeCall_t& call)
{
    std::vector<ElementVertex> v(call.vertices.size() / sizeof(ElementVertex));
    std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(ElementVertex));
    return v;
}

// at() throws for a vertex index past the draw's vertex count.
uint32_t DiffuseAt(const gfx::FakeCall_t& call, size_t i)
{
    return VerticesOf(call).at(i).diffuse;
}

} // namespace elementstest
