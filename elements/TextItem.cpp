// Dialog answer items: one line of text centred at a point, optionally on a plate, lit while the mouse
// is over it, answering the rectangle a click must hit.
#include "elements/Element.h"

#include "elements/DialogCursor.h"
#include "game/Game.h"
#include "platform/gfx/Device.h"
#include "render/BitmapFont.h"

namespace {

constexpr uint32_t kItemNormal = 0xFFFFCC4Du;
constexpr uint32_t kItemLit = 0xFFFFFFFFu;
constexpr uint32_t kItemDisabled = 0x80FFCC4Du;

// Design units of a viewport coordinate (-1..1 across or down).
int DesignUnits(float v)
{
    return static_cast<int>((1.0f + v) * 256.0f);
}

void Inflate(WindowRect_t& rect, int dx, int dy)
{
    rect.left -= dx;
    rect.right += dx;
    rect.top -= dy;
    rect.bottom += dy;
}

} // namespace

WindowRect_t* CElement::DrawTextItem(WindowRect_t* rect, CElement* background, const std::string* text, int mode,
                                     float scaleX, float scaleY, float x, float y)
{
    WindowRect_t item{};
    BitmapFont* font = g_pGame ? g_pGame->m_pFontMono.get() : nullptr;
    gfx::Device_t* device = g_pGame ? g_pGame->GetRenderDevice() : nullptr;
    gfx::Viewport_t viewport;
    gfx::Size_t extent{};
    const char* line = text ? text->c_str() : "";
    if (device)
        device->GetViewport(&viewport);
    if (font)
        font->GetTextExtent(line, &extent);

    // A text that measures no height (a font without an atlas) or a viewport without width has no
    // half width to speak of: the item gets no rectangle and draws nothing.
    if (!font || extent.height == 0 || viewport.width == 0) {
        if (rect)
            *rect = item;
        return rect;
    }

    const float halfWidth = static_cast<float>(viewport.height) * scaleX * static_cast<float>(extent.width) /
                            static_cast<float>(extent.height) / static_cast<float>(viewport.width);
    const float margin = 256.0f * scaleY / 2.0f;
    item = WindowRect_t{DesignUnits(x), DesignUnits(y), DesignUnits(x), DesignUnits(y)};
    if (background)
        DrawItemBackground(background, scaleX, scaleY, x, y, halfWidth, &item);
    else
        Inflate(item, static_cast<int>(256.0f * halfWidth + margin), static_cast<int>(256.0f * scaleY + margin));

    if (mode == -1) {
        item = WindowRect_t{};
    } else {
        WindowPoint_t cursor;
        if (GetDialogCursor(&cursor) && item.left <= cursor.x && cursor.x < item.right && item.top <= cursor.y &&
            cursor.y < item.bottom)
            mode = 1;
    }
    const uint32_t colour = mode == 1 ? kItemLit : mode == -1 ? kItemDisabled : kItemNormal;
    font->DrawText(x, y, 0.0f, scaleX, scaleY, colour, line,
                   TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered);
    if (rect)
        *rect = item;
    return rect;
}

void CElement::DrawItemBackground(CElement* background, float scaleX, float scaleY, float x, float y,
                                  float halfWidth, WindowRect_t* rect)
{
    if (!background)
        return;
    const float plateX = scaleX + halfWidth + 0.5f * scaleY;
    const float plateY = scaleY + scaleY;
    background->m_bVisible = 1;
    background->m_matWorld._41 = x * 4.0f / 3.0f;
    background->m_matWorld._42 = -y;
    background->m_matWorld._11 = plateX;
    background->m_matWorld._22 = plateY;
    background->Render();
    background->m_bVisible = 0;
    if (rect)
        Inflate(*rect, static_cast<int>(256.0f * plateX), static_cast<int>(256.0f * plateY));
}
