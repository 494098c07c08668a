// Texture loading costs beside simple peers: decoding a 256 x 256 Targa beside copying its bytes,
// restoring its surface on the software device beside one blit of a surface that size, and finding
// a name among 136 textures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/System.h"
#include "render/TargaImage.h"
#include "render/TextureManager.h"

namespace {

constexpr uint16_t kSide = 256;

// A picture as the game's are: mostly flat areas (runs) with detailed edges (raw packets).
std::vector<uint8_t> MakeTarga(bool rle)
{
    // The 18-byte Targa header: byte 2 is the image type, 10 for run-length and 2 for raw true
    // colour; bytes 12 to 15 hold width and height low byte first (256 gives 0x00, 0x01); byte 16
    // is the bits per pixel.
    std::vector<uint8_t> b(18, 0);
    b[2] = rle ? 10 : 2;
    b[12] = kSide & 0xFF;
    b[13] = kSide >> 8;
    b[14] = kSide & 0xFF;
    b[15] = kSide >> 8;
    b[16] = 32;
    b[17] = 0x20;
    auto pixel = [](int x, int y) {
        // Squares of 16 x 16 alternate between one flat colour and detailed pixels that change
        // with every step in x, so a detailed row never holds two equal neighbours.
        const bool flat = (x / 16 + y / 16) % 2 == 0;
        return flat ? 0x40608080u : static_cast<uint32_t>(x * 0x01000000u + y * 0x00010000u + 0xFF);
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide;) {
            const uint32_t p = pixel(x, y);
            int n = 1;
            if (rle) {
                // A run packet repeats one pixel up to 128 times; its header is 0x80 plus the
                // count less one, so the first 16 flat pixels of row 0 give 0x8F.
                while (x + n < kSide && n < 128 && pixel(x + n, y) == p)
                    ++n;
                if (n > 1) {
                    b.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
                } else {
                    // Otherwise a raw packet grows until two equal pixels meet, so it takes in the
                    // first pixel of the next flat stretch: in row 0, x = 16 yields 17 raw pixels
                    // (header 16), then x = 33 a run of 15 (0x8E).
                    while (x + n < kSide && n < 128 && pixel(x + n, y) != pixel(x + n - 1, y))
                        ++n;
                    b.push_back(static_cast<uint8_t>(n - 1));
                }
            }
            // A run stores its pixel once, while raw packets and the uncompressed image store each
            // pixel; b.back() is read only when rle, and then it is the header just pushed.
            const int stored = rle && b.back() & 0x80 ? 1 : n;
            for (int i = 0; i < stored; ++i) {
                const uint32_t q = pixel(x + i, y);
                // Bytes go out in Targa's blue, green, red, alpha order, from a value holding red
                // in its top byte and alpha in its lowest.
                b.insert(b.end(), {uint8_t(q >> 8), uint8_t(q >> 16), uint8_t(q >> 24), uint8_t(q)});
            }
            x += n;
        }
    }
    return b;
}

void BM_DecodeTargaRle(benchmark::State& state)
{
    const std::vector<uint8_t> file = MakeTarga(true);
    for (auto _ : state) {
        TargaImage_t image;
        benchmark::DoNotOptimize(DecodeTarga(file.data(), file.size(), image));
    }
    // Both decode benchmarks count the 256 x 256 x 4 = 262,144 decoded bytes rather than the
    // file's size, so their rates compare with each other and with the copy.
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_DecodeTargaRle);

void BM_DecodeTargaRaw(benchmark::State& state)
{
    const std::vector<uint8_t> file = MakeTarga(false);
    for (auto _ : state) {
        TargaImage_t image;
        benchmark::DoNotOptimize(DecodeTarga(file.data(), file.size(), image));
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_DecodeTargaRaw);

// Peer: copying the decoded picture's bytes into a new array.
void BM_CopyPictureBytes(benchmark::State& state)
{
    const std::vector<uint32_t> source(kSide * kSide, 0x12345678);
    for (auto _ : state) {
        std::vector<uint32_t> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size() * 4);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_CopyPictureBytes);

struct SoftwareDevice
{
    std::shared_ptr<gfx::System_t> system = gfx::System_t::Create();
    gfx::Ref<gfx::Display_t> display;
    gfx::Ref<gfx::Surface_t> target;
    gfx::Ref<gfx::Engine3D_t> engine;
    gfx::Ref<gfx::Device_t> device;

    // The benchmarks use only the device and the display; the 64 x 48 target is there to host the
    // device.
    SoftwareDevice()
    {
        gfx::CreateDisplay(*system, nullptr, display.Out());
        display->SetCooperativeLevel(nullptr, gfx::SCL_NORMAL);
        gfx::SurfaceDesc_t d;
        d.flags = gfx::SD_CAPS | gfx::SD_WIDTH | gfx::SD_HEIGHT;
        d.width = 64;
        d.height = 48;
        d.caps.caps = gfx::CAPS_OFFSCREENPLAIN | gfx::CAPS_3DDEVICE;
        display->CreateSurface(d, target.Out());
        display->QueryEngine3D(engine.Out());
        engine->CreateDevice(gfx::GUID_SoftwareDevice, target.Get(), device.Out());
    }
};

void BM_RestoreTexture(benchmark::State& state)
{
    SoftwareDevice sw;
    // The texture manager takes textures by path, so the picture is written to a temporary file
    // and registered once before timing, and each iteration restores that entry.
    const std::string path = (std::filesystem::temp_directory_path() / "velmora-bench-texture.tga").string();
    const std::vector<uint8_t> file = MakeTarga(true);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    TextureManager_CreateFromFile(path.c_str(), 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextureManager_Restore(path.c_str(), sw.device.Get()));
    // Destroying every entry and removing the file leaves nothing behind for the benchmarks that
    // follow.
    TextureManager_DestroyAll();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RestoreTexture);

// Peer: one blit of a 256 x 256 surface onto another of the same format.
void BM_BlitSurface(benchmark::State& state)
{
    SoftwareDevice sw;
    gfx::SurfaceDesc_t d;
    d.flags = gfx::SD_CAPS | gfx::SD_WIDTH | gfx::SD_HEIGHT | gfx::SD_PIXELFORMAT;
    d.width = d.height = kSide;
    d.caps.caps = gfx::CAPS_TEXTURE | gfx::CAPS_SYSTEMMEMORY;
    d.pixelFormat = gfx::MakeFormat(gfx::Format_e::A8R8G8B8);
    gfx::Ref<gfx::Surface_t> a, b;
    sw.display->CreateSurface(d, a.Out());
    sw.display->CreateSurface(d, b.Out());
    for (auto _ : state)
        benchmark::DoNotOptimize(b->Blt(nullptr, a.Get(), nullptr, gfx::BLT_WAIT, nullptr));
}
BENCHMARK(BM_BlitSurface);

// The lookup the game makes for every element it draws: a name near the end of a list of 136.
void BM_FindAmong136(benchmark::State& state)
{
    std::vector<std::unique_ptr<TextureContainer>> owned;
    std::string last;
    for (int i = 0; i < 136; ++i) {
        last = "/opt/velmora/Pictures/picture-" + std::to_string(i) + ".tga";
        owned.push_back(std::make_unique<TextureContainer>(last.c_str(), 0, 0));
    }
    // The first container's name in upper case, so the lookup has to compare names without regard
    // to case to find it.
    const std::string oldest = "/OPT/VELMORA/PICTURES/PICTURE-0.TGA";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextureManager_Find(oldest.c_str()));
    while (!owned.empty())
        owned.pop_back();
}
BENCHMARK(BM_FindAmong136);

} // namespace
