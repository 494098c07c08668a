// CElement::BuildGeometry: the element's quad by kind, column type, index, parameter, identity and the
// current option values. Vertices are in world units relative to the element's position; the world
// matrix places them when the element is drawn.
#include "elements/DialogItemPlates.h"
#include "elements/Element.h"
#include "elements/ElementShape.h"
#include "elements/MapButtons.h"
#include "elements/MapScenery.h"
#include "elements/OptionMarks.h"
#include "elements/QuadWriter.h"
#include "elements/TutorFigures.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

namespace {

// Half the visible plane at z = 0, in world units.
constexpr double kHalfWidth = 133.33333;
constexpr double kHalfHeight = 100.0;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kLidColour = 0xFF404040u;

// An extent made of the given constants, multiplied in that order and stored in single precision.
float Product(double a, double b, double c = 1.0, double d = 1.0)
{
    return static_cast<float>(a * b * c * d);
}

void Put(ElementVertex& v, float x, float y, float z, uint32_t colour, float u, float tv, float u2, float v2)
{
    v.x = x;
    v.y = y;
    v.z = z;
    v.diffuse = colour;
    v.tu0 = u;
    v.tv0 = tv;
    v.tu1 = v.tu2 = u2;
    v.tv1 = v.tv2 = v2;
}

// A quad in the standard order with the texture rectangle (u0, v0) top left to (u1, v1) bottom right.
void PutQuad(ElementVertex* v, float left, float bottom, float right, float top, float z, uint32_t colour,
             float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
{
    WriteQuad(v, CRectF(left, top, right, bottom), CRectF(u0, v0, u1, v1), z, colour);
}

// A part of a full-screen picture, given in design units by its centre and half extents, shown where
// the full-screen picture shows it: world and texture centre and half extents. The world quad is three
// quarters as wide as the design rectangle, and the texture window narrowed alike.
struct PictureWindow_t
{
    float cx, cy, hw, hh;
    float cu, cv, hu, hv;
};

PictureWindow_t MakeWindow(float X, float Y, float W, float H)
{
    PictureWindow_t w;
    w.cx = (X - 256.0f) * 4.0f / 3.0f * 100.0f / 256.0f;
    w.cy = (256.0f - Y) * 100.0f / 256.0f;
    w.hw = W / 256.0f * 100.0f;
    w.hh = H / 256.0f * 100.0f;
    w.cu = (X - 256.0f) / 512.0f + 0.5f;
    w.cv = 0.5f - (256.0f - Y) / 512.0f;
    w.hu = 0.75f * W / 512.0f;
    w.hv = H / 512.0f;
    return w;
}

PictureWindow_t WindowOf(const WindowRect_t& r)
{
    return MakeWindow(static_cast<float>(r.left + r.right) * 0.5f, static_cast<float>(r.top + r.bottom) * 0.5f,
                      static_cast<float>(r.Width()) / 2.0f, static_cast<float>(r.Height()) / 2.0f);
}

void PutWindow(ElementVertex* v, const PictureWindow_t& w, float z, uint32_t colour)
{
    PutQuad(v, w.cx - w.hw, w.cy - w.hh, w.cx + w.hw, w.cy + w.hh, z, colour, w.cu - w.hu, w.cv - w.hv, w.cu + w.hu,
            w.cv + w.hv);
}

// Seven vertices around the centre: an opaque centre fading to the transparent edge colour.
void PutSpotlight(ElementVertex* v, const PictureWindow_t& w, float z, uint32_t edge, uint32_t centre)
{
    const float l = w.cx - w.hw, r = w.cx + w.hw, b = w.cy - w.hh, t = w.cy + w.hh;
    const float ul = w.cu - w.hu, ur = w.cu + w.hu, vt = w.cv - w.hv, vb = w.cv + w.hv;
    Put(v[0], l, b, z, edge, ul, vb, 1.0f, 1.0f);
    Put(v[1], l, t, z, edge, ul, vt, 1.0f, 0.0f);
    Put(v[2], w.cx, w.cy, z, centre, w.cu, w.cv, 1.0f, 0.0f);
    Put(v[3], r, t, z, edge, ur, vt, 0.0f, 0.0f);
    Put(v[4], w.cx, w.cy, z, centre, w.cu, w.cv, 1.0f, 0.0f);
    Put(v[5], r, b, z, edge, ur, vb, 0.0f, 1.0f);
    Put(v[6], l, b, z, edge, ul, vb, 1.0f, 1.0f);
}

int GameStyle(const CElement& e)
{
    const CDesk* desk = e.m_pColumn ? e.m_pColumn->m_pDesk : nullptr;
    return desk && desk->m_pStyle ? *desk->m_pStyle : 0;
}

float DeskTime(const CElement& e)
{
    const CDesk* desk = e.m_pColumn ? e.m_pColumn->m_pDesk : nullptr;
    return desk ? desk->m_fAppTime : 0.0f;
}

// Where a lid spotlight that has no animated centre yet stands: on the mark of its option's current
// value (markers 1, 2, 3, 4 and 8), else at the design origin; half extents in design units.
struct Spot_t
{
    float x = 0.0f, y = 0.0f, w = 32.0f, h = 32.0f;
};

Spot_t RestingSpot(const CElement& e)
{
    Spot_t s;
    auto at = [&s](OptionMark_t m) {
        s.x = static_cast<float>(m.x);
        s.y = static_cast<float>(m.y);
    };
    switch (e.m_nIndex) {
    case 1:
        at(OptionMark(g_StartPosMarks, g_StartPos));
        break;
    case 2:
        at(OptionMark(g_ColorsMarks, g_Colors, PendingForm_e::Negated, 4));
        break;
    case 3:
        at(OptionMark(g_SpeedMarks, g_Speed));
        break;
    case 4: {
        const size_t players = OptionMarkIndex(g_PlayersMarks.size(), g_Players);
        at(g_PlayersMarks[players]);
        s.w = players == 2 ? 192.0f : 128.0f;
        s.h = 64.0f;
        break;
    }
    case 8:
        at(OptionMark(g_StyleMarks, GameStyle(e)));
        s.w = 128.0f;
        s.h = 64.0f;
        break;
    default:
        break;
    }
    return s;
}

void BuildSpotlight(CElement& e)
{
    const bool lid = e.m_nKind == 9;
    const uint32_t edge = e.m_dwDiffuse & 0x00FFFFFFu;
    uint32_t centre = kOpaqueWhite;
    if (!lid) {
        // A firework's centre fades over its last 0.85 seconds and is opaque again once it is over.
        const float t = DeskTime(e) - e.m_fStartTime;
        if (t < e.m_fDuration) {
            const int a = static_cast<int>((e.m_fDuration - t) * 300.0f);
            if (a > 0 && a < 255)
                centre = (static_cast<uint32_t>(a) << 24) | (centre & 0x00FFFFFFu);
        }
    }
    Spot_t s;
    if (e.m_vAnimPos.x != 0.0f)
        s = {e.m_vAnimPos.x, e.m_vAnimPos.y, e.m_vAnimSize.x, e.m_vAnimSize.y};
    else if (lid)
        s = RestingSpot(e);
    const float z = !lid ? 0.0f : e.m_nIndex == 6 ? -0.2f : -0.1f;
    PutSpotlight(e.m_pVertices.get(), MakeWindow(s.x, s.y, s.w, s.h), z, edge, centre);
}

// Kinds whose quad is a layout rectangle: built by a quad builder. False for every other kind, and for
// a kind-68 element that is neither glint.
bool BuildLayoutRectangle(CElement& e)
{
    static const WindowPoint_t kCentre{400, 300};
    static const WindowRect_t kGroove{365, 265, 435, 335};
    static const WindowRect_t kTrophy{368, 268, 432, 332};
    static const WindowRect_t kHolder{144, 22, 656, 534};
    const int kind = e.m_nKind;
    const CElement* self = &e;
    if (kind == 48) {
        e.SetQuad(&g_rcDrop, g_ptDrop, 0.0f);
    } else if (kind == 49 || kind == 50) {
        // Only the six splashes the map registers have a place; any other keeps its (zeroed) vertices.
        const WindowRect_t* r = nullptr;
        if (kind == 49)
            r = self == g_pMapDropSplash1   ? &g_rcSplashA
                : self == g_pMapFishSplash1 ? &g_rcFishSplash1
                : self == g_pMapFishSplash3 ? &g_rcFishSplash3
                                            : nullptr;
        else
            r = self == g_pMapDropSplash2   ? &g_rcSplashB
                : self == g_pMapFishSplash2 ? &g_rcFishSplash2
                : self == g_pMapFishSplash4 ? &g_rcFishSplash4
                                            : nullptr;
        if (r)
            e.SetScreenQuad(r, 0.0f);
    } else if (kind >= 51 && kind <= 54) {
        e.SetScreenQuad(&g_rcSteam, 0.0f);
    } else if (kind >= 55 && kind <= 62) {
        e.SetScreenQuad(&g_rcCamel, 0.0f);
    } else if (kind == 63) {
        e.SetQuad(&g_rcFish, g_ptFishHome, 0.0f);
    } else if (kind >= 64 && kind <= 67) {
        e.SetQuad(&g_rcFigure, g_ptFigure, 0.0f);
    } else if (kind == 68) {
        if (self == g_pMapManGlint1)
            e.SetQuad(&g_rcGlint1, g_ptGlint1, 0.0f);
        else if (self == g_pMapManGlint2)
            e.SetQuad(&g_rcGlint2, g_ptGlint2, 0.0f);
        else
            return false;
    } else if (kind == 76) {
        // Only the four figures of the tutorial have a row; any other keeps its vertices.
        if (e.m_nIndex >= 0 && e.m_nIndex < kTutorFigureCount)
            e.SetQuad(&g_TutorFigureRects[static_cast<size_t>(e.m_nIndex)],
                      g_TutorFigureAnchors[static_cast<size_t>(e.m_nIndex)], 0.0f);
    } else if (kind >= 79 && kind <= 105) {
        e.SetQuad(&kGroove, kCentre, 0.0f);
    } else if (kind >= 106 && kind <= 132) {
        e.SetQuad(&kTrophy, kCentre, 0.0f);
    } else if (kind == 133) {
        e.SetQuad(&kHolder, kCentre, 0.0f);
    } else {
        return false;
    }
    return true;
}

struct Extents_t
{
    float w = 5.0f, h = 5.0f, z = 0.0f;
};

Extents_t ExtentsOf(const CElement& e)
{
    const int kind = e.m_nKind;
    const int type = ColumnTypeOf(e);
    const double nearZ = static_cast<double>(g_fCameraZ) * 0.99;
    Extents_t x;
    auto set = [&x](float w, float h, float z = 0.0f) { x = {w, h, z}; };
    auto mapButton = [&](const WindowRect_t& r) {
        set(static_cast<float>(kHalfWidth * r.Width() / 800.0), static_cast<float>(kHalfHeight * r.Height() / 600.0));
    };
    const CElement* self = &e;
    if (kind == 9 || kind == 10 || kind == 11 || (kind >= 42 && kind <= 47) || kind == 77 || kind == 78)
        set(static_cast<float>(kHalfWidth), static_cast<float>(kHalfHeight));
    else if (kind == 69 || kind == 70)
        set(Product(kHalfWidth, 0.16, e.m_vSize.x), Product(kHalfHeight, 0.21333334, e.m_vSize.y));
    else if (kind == 29)
        set(Product(kHalfWidth, 0.04), Product(kHalfHeight, 0.053333335));
    else if (kind == 71)
        mapButton(g_rcMapMainMenu);
    else if (kind == 72)
        mapButton(g_rcMapStart);
    else if (kind == 73)
        mapButton(g_rcMapTrophies);
    else if (kind == 74)
        mapButton(g_rcMapStory);
    else if (kind == 12 || kind == 13)
        set(Product(kHalfWidth, 0.125), Product(kHalfHeight, 0.125));
    else if (kind >= 14 && kind <= 18)
        set(Product(5.0, 1.5), Product(5.0, 1.5));
    else if (kind == 21)
        set(Product(kHalfWidth, 0.0625), static_cast<float>(kHalfHeight));
    else if (kind == 23 && type == 7)
        set(Product(kHalfWidth, 0.55, 0.01), Product(kHalfHeight, 0.3, 0.01), static_cast<float>(nearZ));
    else if (kind == 23 && type == 8)
        set(Product(0.92, kHalfWidth), Product(0.92, kHalfHeight));
    else if (self == g_pYesBack || self == g_pNoBack || self == g_pEscBack)
        set(Product(kHalfWidth, 0.01), Product(kHalfHeight, 0.01), static_cast<float>(nearZ));
    else if (kind == 24)
        set(Product(100.0, 0.5, 0.83, 0.01), Product(100.0, 0.83, 0.01), static_cast<float>(nearZ));
    else if (kind == 28)
        set(Product(kHalfWidth, 0.354), Product(kHalfHeight, 0.059));
    else if (kind == 37 || kind == 38)
        set(Product(kHalfWidth, 0.135), Product(kHalfHeight, 0.092));
    else if (kind == 39)
        set(Product(kHalfWidth, 0.084), Product(kHalfHeight, 0.057));
    else if (kind == 40 || kind == 41)
        set(Product(kHalfWidth, 0.09), Product(kHalfHeight, 0.473));
    else if (kind >= 5 && kind <= 8 && type == 7)
        set(Product(5.0, 0.005), Product(5.0, 0.005), static_cast<float>(static_cast<double>(g_fCameraZ) * 0.995));
    return x;
}

// The menu captions: a centre in design units from the screen centre and the whole picture.
struct Caption_t
{
    float x, y;
    double a, b;
};
constexpr Caption_t kCaptions[7] = {
    {0, 208, 0.508, 0.084},   {-92, 49, 0.332, 0.107}, {92, 49, 0.332, 0.107},  {-64, -37, 0.215, 0.068},
    {64, -37, 0.215, 0.068}, {0, -113, 0.215, 0.068}, {0, -231, 0.209, 0.139},
};

} // namespace

int CElement::BuildGeometry()
{
    const bool spotlight = IsSpotlight(*this);
    EnsureVertices(spotlight ? kSpotlightVertices : kQuadVertices);

    const int kind = m_nKind;
    const bool layoutKind = (kind >= 48 && kind <= 68) || kind == 76 || (kind >= 79 && kind <= 133);
    if (layoutKind && BuildLayoutRectangle(*this))
        return 0;

    const Extents_t x = ExtentsOf(*this);
    if (kind == 9 || IsFirework(*this))
        m_dwDiffuse = kLidColour;

    ElementVertex* v = m_pVertices.get();
    const int type = ColumnTypeOf(*this);
    if (spotlight) {
        BuildSpotlight(*this);
    } else if (kind == 22) {
        // The lower edge of the lids: a strip lying flat along the screen's bottom edge, going back in depth.
        const float w = static_cast<float>(kHalfWidth), y = -static_cast<float>(kHalfHeight);
        Put(v[0], -w, y, 12.5f, m_dwDiffuse, 0.0f, 1.0f, 1.0f, 1.0f);
        Put(v[1], -w, y, 0.0f, m_dwDiffuse, 0.0f, 0.0f, 1.0f, 0.0f);
        Put(v[2], w, y, 12.5f, m_dwDiffuse, 1.0f, 1.0f, 0.0f, 1.0f);
        Put(v[3], w, y, 0.0f, m_dwDiffuse, 1.0f, 0.0f, 0.0f, 0.0f);
    } else if ((kind == 10 || kind == 11) && type != 3) {
        // A band of the background: the top one at even indexes, the bottom one at odd; narrower in the
        // columns of types 10 and 12.
        const bool narrow = type == 10 || type == 12;
        const int left = narrow ? 210 : 110, right = narrow ? 302 : 402;
        const WindowRect_t band = m_nIndex % 2 == 0 ? WindowRect_t{left, 0, right, 33} : WindowRect_t{left, 479, right, 512};
        PutWindow(v, WindowOf(band), 0.0f, m_dwDiffuse);
    } else if (m_nParam == 28) {
        PutWindow(v, WindowOf(WindowRect_t{12, 208, 102, 268}), 0.0f, m_dwDiffuse);
    } else if (kind >= 30 && kind <= 36) {
        const Caption_t& c = kCaptions[kind - 30];
        const float cx = c.x * 4.0f / 3.0f * 100.0f / 256.0f, cy = c.y * 100.0f / 256.0f;
        const float w = Product(133.33334, c.a), h = Product(kHalfHeight, c.b);
        PutQuad(v, cx - w, cy - h, cx + w, cy + h, -0.2f, m_dwDiffuse);
    } else {
        PutQuad(v, -x.w, -x.h, x.w, x.h, x.z, m_dwDiffuse);
    }
    return 0;
}
