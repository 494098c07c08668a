/*
 * Chains each font test onto the texture test's setup, then installs the fake glyph source and the
 * fake window layer and makes the test's folder the application folder; TearDown undoes these in
 * reverse order before the base teardown. Uniform returns fixed metrics whatever the character or
 * size, and ReadText returns a whole file's bytes.
 */
#include "FontTestSupport.h"

#include <fstream>
#include <iterator>

#include "platform/fs/AppFolder.h"

namespace fonttest {

void FontTest::SetUp()
{
    TextureTest::SetUp();
    m_previousGlyphs = SetGlyphSource(&glyphs);
    m_previousWindow = SetWindowLayer(&window);
    FsSetAppFolder(m_dir);
}

void FontTest::TearDown()
{
    FsSetAppFolder("");
    SetWindowLayer(m_previousWindow);
    SetGlyphSource(m_previousGlyphs);
    TextureTest::TearDown();
}

std::vector<std::string> FontTest::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& box : window.messageBoxes)
        texts.push_back(box.text);
    return texts;
}

std::function<GlyphExtent_t(char32_t, int32_t)> Uniform(int32_t cx, int32_t cy)
{
    return [cx, cy](char32_t, int32_t) { return GlyphExtent_t{cx, cy}; };
}

std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace fonttest
