// One frame's presentation by the graphics device on the software rasterizer, to a window that takes
// the frame as it is: windowed on the 32-bit desktop, and full screen at 800x600 in 16 and 32 bits
// (a 16-bit frame is widened for the window). The clear of the same back buffer runs beside them.
#include <benchmark/benchmark.h>

#include "platform/gfx/Device.h"
#include "platform/gfx/PresentTarget.h"
#include "render/FakeDisplayDrivers.h"
#include "render/GraphicsDevice.h"

namespace {

class SinkWindow : public gfx::IPresentTarget
{
public:
    gfx::Size_t ClientSize() const override { return {800, 600}; }
    bool HasFocus() const override { return true; }
    gfx::Result_t Present(const gfx::Frame_t& frame, gfx::PresentMode_e) override
    {
        // A copy: the overload for a const value is deprecated, as it lets the compiler drop the read.
        auto last = frame.pixels[frame.pitch * (frame.height - 1) + frame.width - 1];
        benchmark::DoNotOptimize(last);
        return gfx::S_OK;
    }
};

gfx::SurfaceDesc_t Mode(uint32_t bits)
{
    gfx::SurfaceDesc_t m;
    m.width = 800;
    m.height = 600;
    m.pixelFormat = gfx::MakeFormat(bits == 16 ? gfx::Format_e::R5G6B5 : gfx::Format_e::X8R8G8B8);
    return m;
}

// state.range(0): 0 windowed, else the full-screen mode's bits; state.range(1): 1 clears instead.
void BM_Frame(benchmark::State& state)
{
    FakeDisplayDrivers_t drivers;
    SinkWindow window;
    GraphicsDevice device;
    const uint32_t bits = static_cast<uint32_t>(state.range(0));
    const gfx::SurfaceDesc_t mode = Mode(bits);
    if (gfx::Failed(device.Initialize(&window, nullptr, &gfx::GUID_SoftwareDevice, bits ? &mode : nullptr,
                                      GDF_ZBUFFER | (bits ? GDF_FULLSCREEN : 0)))) {
        state.SkipWithError("no device");
        return;
    }
    const bool clear = state.range(1) != 0;
    for (auto _ : state) {
        if (clear) {
            // With several render threads a clear is only recorded: the scene's end draws it.
            gfx::Device_t& d = *device.GetDevice();
            d.Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
            d.BeginScene();
            d.EndScene();
        } else
            device.Present();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->ArgNames({"bits", "clear"})->Args({0, 0})->Args({32, 0})->Args({16, 0})->Args({0, 1});

} // namespace
