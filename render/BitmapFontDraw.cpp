// Drawing text with a bitmap font: two state blocks switch the device to the font's states and back,
// glyphs become pairs of screen triangles in one vertex batch, drawn 256 glyphs at a time.
//
// Positions are viewport units (-1 at the left and top edges, +1 at the right and bottom); a line is
// scaleY of the viewport height high, and scaleX sets the width in the same measure. With lineH the
// blank's cell height in texels, k = viewport height * scaleX / lineH pixels per texel across and
// kY = viewport height * scaleY / lineH down. Pen arithmetic runs in double precision.
#include "render/BitmapFont.h"

#include <algorithm>

namespace {

// Drawn when the batch holds more than this many vertices.
constexpr uint32_t kBatchFlushAbove = kFontBatchVertices - 6;

struct StateValue_t
{
    gfx::RenderState_e state;
    uint32_t value;
};

struct StageValue_t
{
    uint32_t stage;
    gfx::StageState_e state;
    uint32_t value;
};

// The states the font draws with, in the order they are recorded (ZENABLE comes first, from the style).
constexpr StateValue_t kRenderStates[] = {
    {gfx::RS_ALPHABLENDENABLE, 1},
    {gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA},
    {gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA},
    {gfx::RS_ALPHATESTENABLE, 1},
    {gfx::RS_ALPHAREF, 8},
    {gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL},
    {gfx::RS_FILLMODE, gfx::FILL_SOLID},
    {gfx::RS_CULLMODE, gfx::CULL_CCW},
    {gfx::RS_STENCILENABLE, 0},
    {gfx::RS_CLIPPING, 1},
    {gfx::RS_CLIPPLANEENABLE, 0},
    {gfx::RS_VERTEXBLEND, 0},
};

constexpr StageValue_t kStageStates[] = {
    {0, gfx::TSS_COLOROP, gfx::TOP_MODULATE},
    {0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE},
    {0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE},
    {0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE},
    {0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE},
    {0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE},
    {0, gfx::TSS_TEXCOORDINDEX, 0},
    {0, gfx::TSS_TEXTURETRANSFORMFLAGS, 0},
    {1, gfx::TSS_COLOROP, gfx::TOP_DISABLE},
    {1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE},
    {0, gfx::TSS_MINFILTER, gfx::TFILTER_POINT},
    {0, gfx::TSS_MAGFILTER, gfx::TFILTER_POINT},
    {0, gfx::TSS_MIPFILTER, gfx::TFP_NONE},
};

// Runs through a text: a line break sends the pen to the start of the next line, bytes without a
// cell are skipped, and every other byte is handed to glyph (byte, pen x, pen y), which moves the pen
// x. Answers the pen x after the text.
template <class Glyph>
double WalkText(const unsigned char* text, double lineStart, double penY, double lineStep, Glyph&& glyph)
{
    double penX = lineStart;
    for (const unsigned char* p = text; *p; ++p) {
        if (*p == '\n') {
            penX = lineStart;
            penY += lineStep;
        } else if (*p >= kFontFirstChar) {
            glyph(p, penX, penY);
        }
    }
    return penX;
}

} // namespace

FontVertex& InitFontVertex(FontVertex& vertex, const FontVertexPosition& position, uint32_t colour, float u, float v)
{
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.rhw = position.rhw;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

gfx::Result_t BitmapFont::CreateStateBlocks()
{
    m_vertices = std::make_unique<std::array<FontVertex, kFontBatchVertices>>();
    if (!m_device)
        return gfx::S_OK;
    for (uint32_t* handle : {&m_savedStateBlock, &m_drawStateBlock}) {
        *handle = 0;
        m_device->BeginStateBlock();
        m_device->SetTexture(0, m_atlas.Get());
        m_device->SetRenderState(gfx::RS_ZENABLE, (m_flags & BitmapFontStyle::ZEnable) ? 1 : 0);
        for (const StateValue_t& s : kRenderStates)
            m_device->SetRenderState(s.state, s.value);
        for (const StageValue_t& s : kStageStates)
            m_device->SetTextureStageState(s.stage, s.state, s.value);
        m_device->EndStateBlock(handle);
    }
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::ReleaseStateBlocks()
{
    if (m_device) {
        for (uint32_t* handle : {&m_savedStateBlock, &m_drawStateBlock}) {
            if (*handle)
                m_device->DeleteStateBlock(*handle);
            *handle = 0;
        }
    }
    m_vertices.reset();
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::GetTextExtent(const char* text, gfx::Size_t* size) const
{
    if (!text || !size)
        return gfx::E_FAIL;
    const FontCell& blank = m_texCoords[0];
    const float lineH = (blank.bottom - blank.top) * static_cast<float>(m_texHeight);
    const float margins = 2.0f * static_cast<float>(m_spacing);
    float row = 0.0f;
    float widest = 0.0f;
    float total = lineH;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            row = 0.0f;
            total += lineH;
        } else if (*p >= kFontFirstChar) {
            const FontCell& c = m_texCoords[*p - kFontFirstChar];
            row += (c.right - c.left) * static_cast<float>(m_texWidth) - margins;
            widest = std::max(widest, row);
        }
    }
    size->width = static_cast<int32_t>(widest);
    size->height = static_cast<int32_t>(total);
    return gfx::S_OK;
}

bool BitmapFont::CanDraw() const
{
    return m_device && m_vertices && m_savedStateBlock && m_drawStateBlock;
}

double BitmapFont::CellWidth(unsigned char c) const
{
    const FontCell& cell = m_texCoords[c - kFontFirstChar];
    return static_cast<double>(cell.right) - cell.left;
}

double BitmapFont::CellHeight(unsigned char c) const
{
    const FontCell& cell = m_texCoords[c - kFontFirstChar];
    return static_cast<double>(cell.bottom) - cell.top;
}

bool BitmapFont::BeginText(float x, float y, float scaleX, float scaleY, const unsigned char* text, uint32_t flags,
                           bool monospaced, TextLayout& layout)
{
    m_device->CaptureStateBlock(m_savedStateBlock);
    m_device->ApplyStateBlock(m_drawStateBlock);
    if (flags & TextDrawFlags::Filtered) {
        m_device->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TFILTER_LINEAR);
        m_device->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TFILTER_LINEAR);
        m_device->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TFP_POINT);
    }

    gfx::Viewport_t viewport;
    m_device->GetViewport(&viewport);
    layout.width = viewport.width;
    layout.height = viewport.height;
    // The line height: the blank's cell, in texels.
    const double lineH = CellHeight(' ') * m_texHeight;
    if (!(lineH > 0.0) || layout.width <= 0.0)
        return false;
    layout.k = layout.height * scaleX / lineH;
    layout.kY = layout.height * scaleY / lineH;

    // Monospaced text knows centring only; proportional text also aligns right and bottom.
    const double margins = layout.k * 2.0 * m_spacing;
    const uint32_t alignRight = monospaced ? 0 : TextDrawFlags::AlignRight;
    const uint32_t alignBottom = monospaced ? 0 : TextDrawFlags::AlignBottom;
    double startX = x;
    double startY = y;
    if (flags & (TextDrawFlags::CenterX | alignRight)) {
        const double cw = static_cast<double>(m_texWidth) * m_maxW;
        double w = 0.0;
        for (const unsigned char* p = text; *p && *p != '\n'; ++p) {
            if (*p >= kFontFirstChar)
                w += layout.k * (monospaced ? cw : CellWidth(*p) * m_texWidth) - margins;
        }
        startX -= (flags & TextDrawFlags::CenterX) ? w / layout.width : 2.0 * w / layout.width;
    }
    if (flags & TextDrawFlags::CenterY)
        startY -= scaleY;
    else if (flags & alignBottom)
        startY -= 2.0 * scaleY;

    // The cell's left margin lies left of the pen.
    layout.lineStart = (startX + 1.0) * layout.width / 2.0 - layout.k * m_spacing;
    layout.penY = (startY + 1.0) * layout.height / 2.0;
    return true;
}

uint32_t BitmapFont::AddGlyph(uint32_t count, double penX, double penY, double gw, double gh, float z,
                              uint32_t colour, const FontCell& cell)
{
    // Pixel centres lie at whole coordinates: shifting by half a pixel maps texels onto pixels one to one.
    const float left = static_cast<float>(penX - 0.5);
    const float top = static_cast<float>(penY - 0.5);
    const float right = static_cast<float>(penX + gw - 0.5);
    const float bottom = static_cast<float>(penY + gh - 0.5);
    FontVertex* v = m_vertices->data() + count;
    // Two triangles, both clockwise on the screen.
    InitFontVertex(v[0], {left, bottom, z, 1.0f}, colour, cell.left, cell.bottom);
    InitFontVertex(v[1], {left, top, z, 1.0f}, colour, cell.left, cell.top);
    InitFontVertex(v[2], {right, bottom, z, 1.0f}, colour, cell.right, cell.bottom);
    InitFontVertex(v[3], {right, top, z, 1.0f}, colour, cell.right, cell.top);
    InitFontVertex(v[4], {right, bottom, z, 1.0f}, colour, cell.right, cell.bottom);
    InitFontVertex(v[5], {left, top, z, 1.0f}, colour, cell.left, cell.top);
    count += 6;
    if (count > kBatchFlushAbove) {
        m_device->DrawPrimitive(gfx::PT_TRIANGLELIST, gfx::FVF_SCREEN, m_vertices->data(), count, 0);
        count = 0;
    }
    return count;
}

void BitmapFont::EndText(uint32_t count)
{
    if (count)
        m_device->DrawPrimitive(gfx::PT_TRIANGLELIST, gfx::FVF_SCREEN, m_vertices->data(), count, 0);
    m_device->ApplyStateBlock(m_savedStateBlock);
}

gfx::Result_t BitmapFont::DrawText(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                   const char* text, uint32_t flags, float* /*endX*/)
{
    if (!CanDraw() || !text)
        return gfx::E_FAIL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    TextLayout t;
    uint32_t count = 0;
    if (BeginText(x, y, scaleX, scaleY, bytes, flags, false, t)) {
        const double margins = t.k * 2.0 * m_spacing;
        auto glyph = [&](const unsigned char* p, double& penX, double penY) {
            const double gw = t.k * CellWidth(*p) * m_texWidth;
            if (*p != ' ')
                count = AddGlyph(count, penX, penY, gw, t.kY * CellHeight(*p) * m_texHeight, z, colour,
                                 m_texCoords[*p - kFontFirstChar]);
            penX += gw - margins;
        };
        WalkText(bytes, t.lineStart, t.penY, t.height * scaleY, glyph);
    }
    EndText(count);
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::DrawTextMonospaced(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                             const char* text, uint32_t flags, float* endX)
{
    if (!CanDraw() || !text)
        return gfx::E_FAIL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    TextLayout t;
    uint32_t count = 0;
    const bool drawable = BeginText(x, y, scaleX, scaleY, bytes, flags, true, t);
    double penX = (static_cast<double>(x) + 1.0) * t.width / 2.0;
    if (drawable) {
        const double spacing = m_spacing;
        const double cw = static_cast<double>(m_texWidth) * m_maxW; // every character's cell, in texels
        auto glyph = [&](const unsigned char* p, double& pen, double penY) {
            const double gt = CellWidth(*p) * m_texWidth;
            // The glyph's place in its cell: the first byte at its left edge, the last at its right
            // edge, others centred and pushed away from the wider neighbour.
            double d;
            if (p == bytes)
                d = 0.0;
            else if (p[1] == '\0')
                d = cw - gt;
            else if (p[-1] >= kFontFirstChar && p[1] >= kFontFirstChar)
                d = (CellWidth(p[-1]) - CellWidth(p[1])) * m_texWidth / 4.0 + (cw - gt) / 2.0;
            else
                d = (cw - gt) / 2.0;
            pen += t.k * d;
            if (*p != ' ')
                count = AddGlyph(count, pen, penY, t.k * gt, t.kY * CellHeight(*p) * m_texHeight, z, colour,
                                 m_texCoords[*p - kFontFirstChar]);
            pen += t.k * ((cw - d) - 2.0 * spacing);
        };
        penX = WalkText(bytes, t.lineStart, t.penY, t.height * scaleY, glyph);
    }
    EndText(count);
    if (endX)
        *endX = t.width > 0.0 ? static_cast<float>(2.0 * penX / t.width - 1.0) : x;
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::MeasureTextMonospaced(float x, float scaleX, const char* text, float* endX) const
{
    if (!m_device || !text || !endX)
        return gfx::E_FAIL;
    gfx::Viewport_t viewport;
    m_device->GetViewport(&viewport);
    const double width = viewport.width;
    const double lineH = CellHeight(' ') * m_texHeight;
    if (!(lineH > 0.0) || width <= 0.0)
        return gfx::E_FAIL;
    // Every character advances the pen by one cell less the margins, whatever its glyph, so only the
    // number of characters on the last line counts.
    const double k = viewport.height * scaleX / lineH;
    const double advance = k * (static_cast<double>(m_texWidth) * m_maxW - 2.0 * m_spacing);
    double penX = (static_cast<double>(x) + 1.0) * width / 2.0 - k * m_spacing;
    const double lineStart = penX;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n')
            penX = lineStart;
        else if (*p >= kFontFirstChar)
            penX += advance;
    }
    *endX = static_cast<float>(2.0 * penX / width - 1.0);
    return gfx::S_OK;
}
