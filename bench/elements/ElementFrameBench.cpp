// One frame of a full game board drawn through the elements on the software device (800 x 600): the
// backdrop, the head-up display (bands, labels, side pictures, logo, key lamps), five gem columns of 12
// stones each and four floating texts, with the data set's pictures and the game's popup font. Compare
// its frames per second with the graphics layer's busy frame (bench/gfx BM_BusyGameFrame, the same
// screen drawn straight on the device). The counter allocs/frame counts the heap allocations a frame
// makes, and desk allocs/frame those made while the desk draws its elements: the elements make none; on
// the software device the rasterizer's own remain, which the run on a device that draws nothing leaves
// out (its one allocation a frame is the device's clear).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "elements/Element.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "platform/fs/AppFolder.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/System.h"
#include "render/BitmapFont.h"
#include "render/D3DUtil.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

namespace {

class NullWindow : public gfx::IPresentTarget
{
public:
    gfx::Size_t ClientSize() const override { return {800, 600}; }
    bool HasFocus() const override { return true; }
    gfx::Result_t Present(const gfx::Frame_t&, gfx::PresentMode_e) override { return gfx::S_OK; }
};

// A device kind that draws nothing: what a frame costs and allocates besides the rasterizing.
class NullDriver : public gfx::IDeviceDriver
{
public:
    gfx::Result_t Clear(const gfx::DrawState_t&, const gfx::Rect_t*, uint32_t, uint32_t, gfx::Color_t, float) override
    {
        return gfx::S_OK;
    }
    gfx::Result_t Draw(const gfx::DrawState_t&, gfx::PrimitiveType_e, uint32_t, const void*, uint32_t) override
    {
        return gfx::S_OK;
    }
    gfx::Result_t Validate(const gfx::DrawState_t&, uint32_t* passes) override
    {
        if (passes)
            *passes = 1;
        return gfx::S_OK;
    }
};

class NullDriverFactory : public gfx::IDeviceDriverFactory
{
public:
    // The fake device's description (the software device's caps and formats) under GUID_FakeDevice.
    const gfx::DeviceDriverInfo_t& Info() const override { return m_Described.info; }
    gfx::Result_t CreateDriver(std::unique_ptr<gfx::IDeviceDriver>* out) override
    {
        *out = std::make_unique<NullDriver>();
        return gfx::S_OK;
    }

private:
    gfx::FakeDriverFactory_t m_Described;
};

class BenchGame : public CGame
{
public:
    gfx::Device_t* GetRenderDevice() const override { return device; }
    gfx::Device_t* device = nullptr;
};

// The board of a game in play, built by hand the way the screen builder lays it out, on an 800 x 600
// back buffer with a Z-buffer.
struct Board
{
    std::shared_ptr<gfx::System_t> system = gfx::System_t::Create();
    NullWindow window;
    gfx::Ref<gfx::Display_t> display;
    gfx::Ref<gfx::Engine3D_t> engine;
    gfx::Ref<gfx::Surface_t> back, z;
    gfx::Ref<gfx::Device_t> device;
    BenchGame game;
    CDesk desk;
    bool ok = false;
    long long deskAllocations = 0; // made while the desk drew

    // rasterize: the software rasterizer; otherwise a device that draws nothing.
    explicit Board(bool rasterize)
    {
        FsSetAppFolder(VELMORA_STAGE_DIR);
        if (!rasterize)
            system->AddDevice(std::make_shared<NullDriverFactory>());
        if (!MakeDevice(rasterize ? gfx::GUID_SoftwareDevice : gfx::GUID_FakeDevice))
            return;
        gfx::Device_t& d = *device;
        game.device = &d;
        while (game.LoadNextTexture() == 0 && g_LoadedTextures.size() < kKindCount) {
        }
        if (g_LoadedTextures.size() < kKindCount)
            return;
        game.m_pFont = std::make_unique<BitmapFont>("Comic Sans MS", 22, BitmapFontStyle::Bold);
        if (gfx::Failed(game.m_pFont->CreateAtlas(&d)) || gfx::Failed(game.m_pFont->CreateStateBlocks()))
            return;
        SetUpCamera(d);
        Build();
        game.m_nState = 8;
        desk.m_bActive = 1;
        ok = true;
    }
    ~Board()
    {
        desk.DeleteColumns();
        game.m_pFont.reset();
        TextureManager_DestroyAll();
        g_LoadedTextures.clear();
        FsSetAppFolder("");
    }

    bool MakeDevice(const gfx::Guid_t& guid)
    {
        if (gfx::Failed(gfx::CreateDisplay(*system, nullptr, display.Out())) ||
            gfx::Failed(display->SetCooperativeLevel(&window, gfx::SCL_NORMAL)))
            return false;
        gfx::SurfaceDesc_t b;
        b.flags = gfx::SD_CAPS | gfx::SD_WIDTH | gfx::SD_HEIGHT | gfx::SD_PIXELFORMAT;
        b.width = 800;
        b.height = 600;
        b.caps.caps = gfx::CAPS_OFFSCREENPLAIN | gfx::CAPS_3DDEVICE;
        b.pixelFormat = gfx::MakeFormat(gfx::Format_e::X8R8G8B8);
        gfx::SurfaceDesc_t zd = b;
        zd.caps.caps = gfx::CAPS_ZBUFFER | gfx::CAPS_SYSTEMMEMORY;
        zd.pixelFormat = gfx::MakeFormat(gfx::Format_e::Z24);
        if (gfx::Failed(display->CreateSurface(b, back.Out())) || gfx::Failed(display->CreateSurface(zd, z.Out())) ||
            gfx::Failed(back->AddAttachedSurface(z.Get())) || gfx::Failed(display->QueryEngine3D(engine.Out())))
            return false;
        return gfx::Succeeded(engine->CreateDevice(guid, back.Get(), device.Out()));
    }

    static void SetUpCamera(gfx::Device_t& d)
    {
        // The game's camera: the eye at (0, 0, g_fCameraZ) looking at the origin, 30 degrees, aspect 0.75.
        gfx::Matrix_t view, projection;
        SetViewMatrix(view, {0, 0, g_fCameraZ}, {0, 0, 0}, {0, 1, 0});
        SetProjectionMatrix(projection, 0.5235988f, 0.75f, 1.0f, 1000.0f);
        d.SetTransform(gfx::TRANSFORM_VIEW, view);
        d.SetTransform(gfx::TRANSFORM_PROJECTION, projection);
        d.SetRenderState(gfx::RS_LIGHTING, 0);
    }

    CColumnE* Column(int type, int key)
    {
        return desk.GetAt(desk.Add(std::make_unique<CColumnE>(&desk, type, key)));
    }
    static CElement* Add(CColumnE* column, int kind, float x = 0, float y = 0, float z = 0)
    {
        auto e = std::make_unique<CElement>(column, kind, 0);
        CElement* raw = e.get();
        column->Add(std::move(e));
        raw->Place();
        if (x != 0 || y != 0 || z != 0)
            raw->m_vPos = {x, y, z};
        raw->m_matWorld._41 = raw->m_vPos.x;
        raw->m_matWorld._42 = raw->m_vPos.y;
        raw->m_matWorld._43 = raw->m_vPos.z;
        raw->BuildGeometry();
        return raw;
    }

    void Build()
    {
        Add(Column(3, 0), 10);
        const float columnX[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479164f};
        for (int key = 0; key < 5; ++key) {
            CColumnE* gems = Column(6, key);
            for (int i = 0; i < 12; ++i) {
                CElement* stone = Add(gems, (key + i) % 5, columnX[key], -93.75f + 10.0f * i + 5.0f);
                if (i == 11)
                    stone->m_nAlpha = 180; // one fading stone a column
            }
        }
        CColumnE* hud = Column(4, 0);
        Add(hud, 10);
        Add(hud, 10);
        for (int k = 0; k < 4; ++k)
            Add(hud, 12);
        for (int kind : {37, 38, 39, 40, 41, 28})
            Add(hud, kind);
        CColumnE* extra = Column(6, 7);
        const char* texts[4] = {"+30", "+120", "LEVEL 4", "GREAT JOB"};
        for (int i = 0; i < 4; ++i) {
            CElement* text = Add(extra, -1, -60.0f + 40.0f * i, 20.0f - 15.0f * i, i == 2 ? 1.0f : 0.0f);
            text->m_strCaption = texts[i];
            text->m_nAlpha = 200;
        }
    }

    void Frame()
    {
        gfx::Device_t& d = *device;
        d.Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
        d.BeginScene();
        ApplyTextureStageSettings(&d);
        d.SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        d.SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        d.SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
        d.SetRenderState(gfx::RS_COLORVERTEX, 1);
        const long long before = AllocationCount();
        desk.Render();
        deskAllocations += AllocationCount() - before;
        d.EndScene();
    }
};

// state.range(0): 1 rasterizes on the software device, 0 draws on a device that draws nothing.
void BM_BoardFrame(benchmark::State& state)
{
    Board board(state.range(0) != 0);
    if (!board.ok) {
        state.SkipWithError("no device, pictures or font (build the data set first)");
        return;
    }
    board.Frame(); // the first frame makes the texture surfaces
    board.deskAllocations = 0;
    const long long before = AllocationCount();
    for (auto _ : state)
        board.Frame();
    const double allocations = static_cast<double>(AllocationCount() - before);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = allocations / static_cast<double>(state.iterations());
    state.counters["desk allocs/frame"] =
        static_cast<double>(board.deskAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardFrame)->ArgName("rasterize")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
