#pragma once
// A font that draws nothing and keeps every call made of it, in order: the screens' texts are checked
// on this log (position, scales, colour, text, flags). Measuring answers a fixed cell of 10 x 20 texels
// per character, so layouts that use the ratio of width to height are predictable.
#include <cstring>
#include <string>
#include <vector>

#include "render/BitmapFont.h"

namespace elementstest {

struct TextCall
{
    bool monospaced = false;
    float x = 0, y = 0, z = 0, scaleX = 0, scaleY = 0;
    uint32_t colour = 0;
    std::string text;
    uint32_t flags = 0;
};

class RecordingFont : public BitmapFont
{
public:
    explicit RecordingFont(const char* face = "Recording") : BitmapFont(face, 22, 0) {}

    gfx::Result_t DrawText(float x, float y, float z, float scaleX, float scaleY, uint32_t colour, const char* text,
                           uint32_t flags = 0, float* endX = nullptr) override
    {
        (void)endX;
        calls.push_back({false, x, y, z, scaleX, scaleY, colour, text ? text : "", flags});
        return gfx::S_OK;
    }
    gfx::Result_t DrawTextMonospaced(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                     const char* text, uint32_t flags = 0, float* endX = nullptr) override
    {
        calls.push_back({true, x, y, z, scaleX, scaleY, colour, text ? text : "", flags});
        if (endX)
            *endX = x;
        return gfx::S_OK;
    }
    gfx::Result_t GetTextExtent(const char* text, gfx::Size_t* size) const override
    {
        if (!text || !size)
            return gfx::E_FAIL;
        size->width = static_cast<int32_t>(std::strlen(text) * 10);
        size->height = 20;
        return gfx::S_OK;
    }

    std::vector<TextCall> calls;
};

// A font whose atlas could not be made measures every text as 0 x 0.
class UnmeasuredFont : public RecordingFont
{
public:
    gfx::Result_t GetTextExtent(const char* text, gfx::Size_t* size) const override
    {
        if (!text || !size)
            return gfx::E_FAIL;
        *size = gfx::Size_t{};
        return gfx::S_OK;
    }
};

} // namespace elementstest
