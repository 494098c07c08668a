#pragma once
// Shared pieces of the element geometry and drawing tests: a game whose device the test chooses, with
// recording fonts; element pictures made here (one small Targa per kind, each its own colour) and listed
// as the game's loaded textures; a desk whose columns the test makes; and readers of the fake device's
// call log.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "RecordingFont.h"
#include "elements/Element.h"
#include "game/Game.h"
#include "platform/gfx/FakeDriver.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"
#include "tests/render/TextureTestSupport.h"

namespace elementstest {

class TestGame : public CGame
{
public:
    gfx::Device_t* GetRenderDevice() const override { return device; }
    // Counted, then done as the game does them.
    void SaveOptions() override
    {
        ++optionSaves;
        CGame::SaveOptions();
    }
    void LoadMapPosition() override
    {
        ++mapPositionLoads;
        CGame::LoadMapPosition();
    }
    gfx::Device_t* device = nullptr;
    int optionSaves = 0;
    int mapPositionLoads = 0;
};

// Pixels of a fixture picture: 0xRRGGBBAA, top row first.
struct Picture
{
    uint16_t width = 0, height = 0;
    std::vector<uint32_t> rgba;
};

// The colour (0xRRGGBB) of the fixture picture of a kind.
uint32_t KindColour(int kind);

class DrawingTest : public texturetest::TextureTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the device (the fake one unless a GUID is given) and gives it to the game; the scene is
    // begun.
    void MakeDevice(const gfx::Guid_t& guid = gfx::GUID_FakeDevice, int32_t width = 64, int32_t height = 48);
    // A software device of that size given to the game, with the camera at (0, 0, eyeZ) looking at the
    // origin, the target cleared to the colour and the states the frame drawing sets before any desk; the
    // scene is begun.
    void SetUpScene(int32_t width, int32_t height, float eyeZ, float aspect, uint32_t clear = 0xFF182028);
    // Ends the scene and compares the back buffer with the golden image of that name.
    void CompareGolden(const char* name);
    // Writes and loads a picture for each kind 0 to lastKind (a flat square of the kind's colour unless
    // the test gives its own pixels first through `pictures`), lists their paths as the loaded textures
    // and, once there is a device, makes their surfaces.
    void LoadPictures(int lastKind);
    // A column of the test desk.
    CColumnE* Column(int type, int key = 0);
    // A new element of the kind, added to the column (which sets its index).
    CElement* Add(CColumnE* column, int kind, int param = 0);

    // The draw calls of the fake device so far.
    std::vector<gfx::FakeCall_t> Draws() const;
    // The surface the texture of a kind was made into.
    gfx::Surface_t* SurfaceOf(int kind) const;

    texturetest::DeviceRig dev;
    TestGame game;
    RecordingFont* popupFont = nullptr; // the game's m_pFont
    RecordingFont* monoFont = nullptr;  // the game's m_pFontMono
    CDesk desk;
    // A kind's own fixture picture, by kind, when the test wants one.
    std::vector<Picture> pictures;
};

// Diffuse colour of vertex i of a recorded element draw.
uint32_t DiffuseAt(const gfx::FakeCall_t& call, size_t i);
// The vertices of a recorded element draw.
std::vector<ElementVertex> VerticesOf(const gfx::FakeCall_t& call);

} // namespace elementstest
