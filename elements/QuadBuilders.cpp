// The three builders that turn an integer rectangle into an element's four vertices.
#include "elements/Element.h"
#include "elements/QuadWriter.h"
#include "elements/RectF.h"
#include "elements/WorldCoords.h"

namespace {

// One world unit per three pixels.
constexpr float kPixelToWorld = 0.33333334f;
// Design units (512 across the screen) to world units: 100 / 256, and 4 / 3 across.
constexpr float kDesignToWorld = 0.390625f;
constexpr float kDesignAspect = 1.3333334f;

// The whole picture: texture v grows downwards in the picture, world y upwards.
const CRectF kWholePicture{0.0f, 0.0f, 1.0f, 1.0f};

// A rectangle shifted by (dx, dy) with y turned upwards, scaled to world units.
CRectF ToWorld(const WindowRect_t& r, int dx, int dy, float scale)
{
    CRectF world(static_cast<float>(r.left + dx), static_cast<float>(-r.top + dy), static_cast<float>(r.right + dx),
                 static_cast<float>(-r.bottom + dy));
    world *= scale;
    return world;
}

} // namespace

void CElement::SetQuad(const WindowRect_t* rect, WindowPoint_t anchor, float z)
{
    EnsureVertices(4);
    const WindowRect_t relative{rect->left - anchor.x, rect->top - anchor.y, rect->right - anchor.x,
                                rect->bottom - anchor.y};
    WriteQuad(m_pVertices.get(), ToWorld(relative, 0, 0, kPixelToWorld), kWholePicture, z, m_dwDiffuse);
    // An element not yet placed elsewhere takes the anchor's place (and loses any depth it had).
    if (m_vPos.x == 0.0f && m_vPos.y == 0.0f)
        m_vPos = Vec3{ScreenToWorldX(anchor.x), ScreenToWorldY(anchor.y), 0.0f};
}

void CElement::SetScreenQuad(const WindowRect_t* rect, float z)
{
    EnsureVertices(4);
    WriteQuad(m_pVertices.get(), ToWorld(*rect, -400, 300, kPixelToWorld), kWholePicture, z, m_dwDiffuse);
}

void CElement::SetAtlasQuad(const WindowRect_t* rect, float z)
{
    EnsureVertices(4);
    CRectF texture(static_cast<float>(rect->left), static_cast<float>(rect->top), static_cast<float>(rect->right),
                   static_cast<float>(rect->bottom));
    texture /= 512.0f;
    CRectF world = ToWorld(*rect, -256, 256, kDesignToWorld);
    world.left *= kDesignAspect;
    world.right *= kDesignAspect;
    WriteQuad(m_pVertices.get(), world, texture, z, m_dwDiffuse);
}
