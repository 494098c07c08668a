// Bitmap font metrics files: any bytes load as metrics that can describe an atlas, or count as damaged and
// change nothing.
#include "fuzz/FuzzTarget.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "render/BitmapFont.h"

namespace {

std::string MetricsPath()
{
    return FuzzScratchFolder() + "Face20.ini";
}

// The first seed is what SaveMetrics writes for a font whose cells lie on a 16-column grid at 1/16
// steps, e.g. cell 17 spans 0.0625 to 0.1125 across; the second gives a width and a scale out of
// range.
std::vector<std::string> Seeds()
{
    FuzzQuietConsole();
    BitmapFont font("Face", 20, 0);
    font.m_texWidth = 256;
    font.m_texHeight = 128;
    font.m_textScale = 1.0f;
    font.m_spacing = 3;
    font.m_maxW = 0.046875f;
    for (size_t i = 0; i < font.m_texCoords.size(); ++i) {
        const float x = static_cast<float>(i % 16) / 16.0f;
        const float y = static_cast<float>(i / 16) / 16.0f;
        font.m_texCoords[i] = FontCell{x, y, x + 0.05f, y + 0.06f};
    }
    std::remove(MetricsPath().c_str());
    font.SaveMetrics(MetricsPath());
    std::ifstream in(MetricsPath(), std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    return {saved.str(), "[font]\nName=Face\nHeight=20\nTexWidth=99999\nTextScale=1e300\n"};
}

int Run(const uint8_t* data, size_t size)
{
    FuzzQuietConsole();
    FuzzWriteFile(MetricsPath(), data, size);
    BitmapFont font("Face", 20, 0);
    // 7 marks the untouched state: a load that returns 0 must leave it as it was.
    font.m_texWidth = 7;
    if (font.LoadMetrics(MetricsPath()) == 0) {
        FUZZ_CHECK(font.m_texWidth == 7);
        return 0;
    }
    // A load that succeeds must give atlas sides from 1 to kFontAtlasMaxSide, a finite scale and
    // width, and every cell inside the unit square.
    FUZZ_CHECK(font.m_texWidth > 0 && font.m_texWidth <= kFontAtlasMaxSide);
    FUZZ_CHECK(font.m_texHeight > 0 && font.m_texHeight <= kFontAtlasMaxSide);
    FUZZ_CHECK(std::isfinite(font.m_textScale) && std::isfinite(font.m_maxW));
    for (const FontCell& c : font.m_texCoords)
        FUZZ_CHECK(c.left >= 0.0f && c.left <= c.right && c.right <= 1.0f && c.top >= 0.0f && c.bottom <= 1.0f);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(FontMetricsFuzz, Run, Seeds)
