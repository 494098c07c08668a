#pragma once
// Shared pieces of the bitmap font tests: a scratch folder that is the application folder, a fake
// glyph source and a fake window layer (its message boxes recorded) installed for each test.
#include <functional>
#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "platform/glyphs/FakeGlyphSource.h"
#include "platform/window/FakeWindowLayer.h"

namespace fonttest {

class FontTest : public texturetest::TextureTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> Messages() const;

    FakeGlyphSource_t glyphs;
    FakeWindowLayer_t window;

private:
    GlyphSource_t* m_previousGlyphs = nullptr;
    WindowLayer_t* m_previousWindow = nullptr;
};

// Fake glyph metrics: every character cx wide and cy high, whatever the size asked for.
std::function<GlyphExtent_t(char32_t, int32_t)> Uniform(int32_t cx, int32_t cy);

std::string ReadText(const std::string& path);

} // namespace fonttest
