// The Targa decoder on synthesised files: row order, alpha detection, run-length packets (also across
// rows and past the last pixel), the identification field, depths, and every way a file is refused.
#include <gtest/gtest.h>

#include "TextureTestSupport.h"
#include "render/TargaImage.h"

using namespace texturetest;

namespace {

// Pixels are written 0xRRGGBBAA with alpha in the low byte. None of the four has alpha 255, so a
// 32-bit file of them always has alpha.
constexpr uint32_t A = 0x10203040, B = 0x50607080, C = 0x90A0B0C0, D = 0xD0E0F000;

struct DecodeCase
{
    const char* name;
    TargaSpec spec;
    std::vector<uint32_t> pixels; // expected, top row first
    bool hasAlpha;
};

// Colour map type, identification field and data keep their defaults.
TargaSpec Spec(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor)
{
    TargaSpec s;
    s.imageType = type;
    s.width = w;
    s.height = h;
    s.depth = depth;
    s.descriptor = descriptor;
    return s;
}

// With 3 bytes each value's alpha byte is not written, so a 24-bit decode gives it back as 255.
Bytes Pixels(std::initializer_list<uint32_t> rgba, int bytes)
{
    Bytes b;
    for (uint32_t p : rgba)
        PutPixel(b, p, bytes);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

uint32_t Opaque(uint32_t rgba)
{
    return rgba | 0xFF;
}

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    // The file rows are [A,B] then [C,D]. Descriptor 0 stores the bottom row first, so the image's
    // top row is C, D.
    TargaSpec s = Spec(2, 2, 2, 24, 0);
    s.data = Pixels({A, B, C, D}, 3);
    cases.push_back({"24-bit, bottom row first: the file's first row is the last", s,
                     {Opaque(C), Opaque(D), Opaque(A), Opaque(B)}, false});
    s.descriptor = 0x20;
    cases.push_back({"24-bit, top row first", s, {Opaque(A), Opaque(B), Opaque(C), Opaque(D)}, false});
    s.descriptor = 0x20 | 0x10 | 0x08; // right-to-left and attribute bits play no part
    cases.push_back({"unused descriptor bits", s, {Opaque(A), Opaque(B), Opaque(C), Opaque(D)}, false});

    s = Spec(2, 2, 1, 32, 0x20);
    s.data = Pixels({0x112233FF, 0x445566FF}, 4);
    cases.push_back({"32-bit, every alpha 255", s, {0x112233FF, 0x445566FF}, false});
    s.data = Pixels({0x112233FF, 0x445566FE}, 4);
    cases.push_back({"32-bit, one alpha 254", s, {0x112233FF, 0x445566FE}, true});

    s = Spec(10, 4, 1, 32, 0x20);
    // The header's high bit marks a run and the low seven bits hold the count minus one, so 0x83
    // repeats one pixel 4 times.
    s.data = Concat({{0x83}, Pixels({B}, 4)});
    cases.push_back({"run packet 0x83: four equal pixels", s, {B, B, B, B}, true});
    s = Spec(10, 3, 1, 24, 0x20);
    s.data = Concat({{0x02}, Pixels({A, B, C}, 3)});
    cases.push_back({"raw packet 0x02: three pixels", s, {Opaque(A), Opaque(B), Opaque(C)}, false});
    s = Spec(10, 2, 2, 32, 0);
    // Bottom row first. The run of 3 A fills file row 0 and the first pixel of file row 1, and the
    // raw D completes it. Flipped, the result is {A,D,A,A}.
    s.data = Concat({{0x82}, Pixels({A}, 4), {0x00}, Pixels({D}, 4)});
    cases.push_back({"a run across the row end goes on in the next file row", s, {A, D, A, A}, true});
    s = Spec(10, 2, 1, 32, 0x20);
    // 0x85 asks for 6 pixels where only 2 exist; the raw packet after the run is never read.
    s.data = Concat({{0x85}, Pixels({C}, 4), {0x01}, Pixels({A, B}, 4)});
    cases.push_back({"a run past the last pixel is cut, the rest ignored", s, {C, C}, true});
    s = Spec(10, 3, 1, 32, 0x20);
    s.data = Concat({{0x03}, Pixels({A, B, C, D}, 4)});
    cases.push_back({"a raw packet past the last pixel is cut", s, {A, B, C}, true});

    s = Spec(2, 2, 1, 16, 0x20);
    // Three bytes per pixel are written for depth 16, yet the decoded image still reports 16 bits
    // per pixel.
    s.data = Pixels({A, B}, 3);
    cases.push_back({"16-bit pixels are read as three bytes", s, {Opaque(A), Opaque(B)}, false});
    s = Spec(2, 1, 1, 32, 0x20);
    s.id = "made here";
    s.data = Pixels({C}, 4);
    cases.push_back({"identification field skipped", s, {C}, true});
    return cases;
}

TEST(TargaImage, DecodesTheTableOfFiles)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildTarga(c.spec);
        TargaImage_t image;
        ASSERT_EQ(DecodeTarga(file.data(), file.size(), image), gfx::S_OK);
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, c.spec.height);
        EXPECT_EQ(image.bitsPerPixel, c.spec.depth);
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

TEST(TargaImage, RefusesWhatItCannotReadSafely)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    // A valid 2x1 top-first 32-bit file; each refused case changes one thing from it.
    TargaSpec good = Spec(2, 2, 1, 32, 0x20);
    good.data = Pixels({A, B}, 4);
    const Bytes goodFile = BuildTarga(good);

    TargaSpec s = good;
    s.colorMapType = 1;
    cases.push_back({"colour map", BuildTarga(s)});
    for (uint8_t type : {0, 1, 3, 9, 11}) {
        s = good;
        s.imageType = type;
        cases.push_back({"image type other than 2 and 10", BuildTarga(s)});
    }
    for (uint8_t depth : {8, 1, 0}) {
        s = good;
        s.depth = depth;
        cases.push_back({"eight bits or fewer", BuildTarga(s)});
    }
    s = good;
    s.width = 0;
    cases.push_back({"zero width", BuildTarga(s)});
    s = good;
    s.height = 0;
    cases.push_back({"zero height", BuildTarga(s)});
    // One byte short of the 18-byte Targa header.
    cases.push_back({"header cut short", Bytes(goodFile.begin(), goodFile.begin() + 17)});
    cases.push_back({"empty", {}});
    s = good;
    s.data.clear();
    s.id = "x";
    Bytes idCut = BuildTarga(s);
    // The first header byte is the identification length. The file has 19 bytes but claims 40 of
    // identification.
    idCut[0] = 40; // the identification field runs past the end of the file
    cases.push_back({"identification field past the end", idCut});
    cases.push_back({"pixels cut short", Bytes(goodFile.begin(), goodFile.end() - 1)});
    s = Spec(10, 4, 1, 32, 0x20);
    // The raw packet claims 4 pixels but carries 3.
    s.data = Concat({{0x03}, Pixels({A, B, C}, 4)});
    cases.push_back({"raw packet cut short", BuildTarga(s)});
    // The run covers 2 of the 4 pixels and no packet follows.
    s.data = Concat({{0x81}, Pixels({A}, 4)});
    cases.push_back({"no packet for the last pixels", BuildTarga(s)});
    // Two bytes stand where a 4-byte run pixel belongs.
    s.data = Concat({{0x83}, {1, 2}});
    cases.push_back({"run pixel cut short", BuildTarga(s)});
    // 16384 x 8192 pixels, completely present as run packets: refused for its size alone.
    s = Spec(10, 16384, 8192, 32, 0x20);
    // Each 0xFF packet is a run of 128, so 1,048,576 packets cover all 134,217,728 pixels with
    // about 5 MB of data.
    for (int i = 0; i < 16384 * 8192 / 128; ++i)
        s.data.insert(s.data.end(), {0xFF, 1, 2, 3, 4});
    cases.push_back({"more pixels than any picture", BuildTarga(s)});
    // 65535 x 65535 x 4 bytes is about 17.2 billion, past 2^32; no pixel data is needed for the
    // refusal.
    s = Spec(2, 65535, 65535, 32, 0x20);
    cases.push_back({"dimensions that overflow a 32-bit byte count", BuildTarga(s)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargaImage_t image;
        // A value no valid case produces, so any write to the image before refusal shows up.
        image.width = 99;
        EXPECT_EQ(DecodeTarga(c.file.data(), c.file.size(), image), gfx::E_FAIL);
        EXPECT_EQ(image.width, 99u) << "a refused file leaves the image untouched";
        EXPECT_TRUE(image.pixels.empty());
    }
    TargaImage_t image;
    // A null buffer is refused even with a non-zero size.
    EXPECT_EQ(DecodeTarga(nullptr, 100, image), gfx::E_FAIL);
}

} // namespace
