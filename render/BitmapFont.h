#pragma once
// The bitmap font: every text of the game is drawn with it. For one face, height and style the 224
// characters 32 to 255 (single-byte Windows-1252 text) are laid out once in a glyph atlas, one
// texture, with a table that gives each character's cell in it; text is then drawn as textured,
// alpha-blended screen quads from the atlas and the table.
//
// Building the atlas is costly, so its result is cached beside the program, named after the face and
// the height ("Comic Sans MS22.ini" and so on):
//   - the metrics file ".ini" (atlas size, spacing, scale, mean cell width and the cell table), written
//     by the font;
//   - the glyph picture ".bmp" (the rendered atlas as a 32-bit image), written by the font;
//   - the glyph picture ".tga", one of the game's pictures, loaded by the texture manager.
// Glyphs are rendered through the glyph layer only when neither picture can be used. The same layout
// and rendering also run without a device (BuildAtlasImage, BuildBitmapFontCache), which is how the
// data generator makes the shipped caches.
//
// Files: BitmapFont.cpp (life and the atlas), BitmapFontLayout.cpp (laying out and rendering the
// alphabet), BitmapFontMetrics.cpp (the metrics file), BitmapFontDraw.cpp (state blocks, measuring
// and drawing text), BitmapFontCache.cpp (the cache files made without a device).
// Everything runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Surface.h"
#include "platform/glyphs/GlyphSource.h"

// Bits of BitmapFont::m_flags.
struct BitmapFontStyle
{
    static constexpr uint32_t Bold = 1;    // weight 700 instead of 400
    static constexpr uint32_t Italic = 2;
    static constexpr uint32_t ZEnable = 4; // text is depth-tested when drawn
};

// The flags argument of the drawing operations.
struct TextDrawFlags
{
    static constexpr uint32_t CenterX = 1;     // the first line is centred on x
    static constexpr uint32_t CenterY = 2;     // the first line is centred on y
    static constexpr uint32_t Filtered = 8;    // the atlas is sampled with linear filtering
    static constexpr uint32_t AlignRight = 0x10;  // the first line ends at x (ignored with CenterX)
    static constexpr uint32_t AlignBottom = 0x20; // the first line ends at y (ignored with CenterY)
};

// One vertex of the font's batch: a pre-transformed screen vertex (gfx::FVF_SCREEN).
struct FontVertex
{
    float x, y, z, rhw; // pixels, y downwards; rhw always 1
    uint32_t colour;    // ARGB
    float u, v;
};
static_assert(sizeof(FontVertex) == 28, "the screen vertex layout is 28 bytes");

struct FontVertexPosition
{
    float x, y, z, rhw;
};
// Fills one vertex from its arguments and answers it.
FontVertex& InitFontVertex(FontVertex& vertex, const FontVertexPosition& position, uint32_t colour, float u, float v);

// A character's cell in the atlas, in texture coordinates 0..1.
struct FontCell
{
    float left, top, right, bottom;
};

inline constexpr uint32_t kFontFirstChar = 32;
inline constexpr uint32_t kFontCharCount = 224;       // characters 32 to 255
inline constexpr uint32_t kFontBatchVertices = 1536;  // 256 glyphs of six vertices
inline constexpr uint32_t kFontMetricsBlockSize = kFontCharCount * 16; // the cell table in the metrics file
// The alphabet does not fit the atlas size tried: it only drives the growth and scale-down passes.
inline constexpr gfx::Result_t kFontAtlasTooSmall = gfx::Code(0x88760867);
// The atlas never grows past this many texels across or down.
inline constexpr uint32_t kFontAtlasMaxSide = 16384;

// The atlas texel of a rendered glyph pixel: white, with the pixel's blue byte as 4-bit alpha.
uint16_t GlyphTexel(uint32_t pixel);

// What the alphabet is laid out and rendered with: the font chosen into it and, when drawing, the
// bitmap the glyphs go to.
struct GlyphContext
{
    GlyphFont_t* font = nullptr;
    GlyphBitmap_t* bitmap = nullptr;
};

class BitmapFont
{
public:
    // Copies the face (cut to 79 characters), the height and the BitmapFontStyle flags. No device, no
    // atlas, no metrics yet.
    BitmapFont(const char* face, uint32_t height, uint32_t flags);
    // ReleaseStateBlocks, then ReleaseAtlas.
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // --- The atlas (BitmapFont.cpp) ---
    // Makes the atlas and the metrics valid for the device: the texture manager's ".tga" when the
    // metrics are known, else an atlas of the font's own filled from the ".bmp" or from freshly
    // rendered glyphs (which writes the ".bmp" and the ".ini"). S_OK, or the failing step's code.
    gfx::Result_t CreateAtlas(gfx::Device_t* device);
    // Forgets the atlas and the device. S_OK.
    gfx::Result_t ReleaseAtlas();

    // --- The metrics file (BitmapFontMetrics.cpp) ---
    // 1 when the metrics file names this face exactly and holds a sound atlas description (the fields
    // are loaded); 0 otherwise, with nothing changed.
    int LoadMetrics();
    int LoadMetrics(const std::string& path);
    // Writes the metrics file; failures are not reported.
    void SaveMetrics();
    void SaveMetrics(const std::string& path);
    // folder + face + height + extension: "<folder>Comic Sans MS22.ini".
    std::string CachePath(const std::string& folder, const char* extension) const;
    // Writes the rendered atlas as the glyph picture ".bmp" and then the metrics file ".ini" into the
    // folder. False when the picture cannot be written (the metrics are written in every case).
    bool WriteCacheFiles(const std::string& folder, GlyphBitmap_t& bitmap);

    // --- Laying out and rendering the alphabet (BitmapFontLayout.cpp) ---
    // A glyph font for the face at the current scale. E_FAIL when the glyph layer gives none.
    gfx::Result_t CreateGdiFont(GlyphContext& dc, std::unique_ptr<GlyphFont_t>& font);
    // Measures (and, unless measureOnly, draws) the alphabet row by row into the current atlas size.
    // S_OK; E_FAIL when a measurement or a glyph fails; kFontAtlasTooSmall when it does not fit.
    gfx::Result_t PaintAlphabet(GlyphContext& dc, bool measureOnly);
    // Finds the atlas size: doubles it from 128 x 128 until the alphabet fits (E_FAIL past
    // kFontAtlasMaxSide), then, when wider than maxTextureWidth, shrinks the font until the alphabet fits
    // a square of that width (E_FAIL when even a 1-pixel font does not). The font stays chosen in dc.
    gfx::Result_t LayOutAlphabet(GlyphContext& dc, std::unique_ptr<GlyphFont_t>& font, uint32_t maxTextureWidth);
    // Draws the laid-out alphabet into a new bitmap of the atlas size and fills the cell table.
    gfx::Result_t RenderAlphabet(GlyphContext& dc, std::unique_ptr<GlyphBitmap_t>& bitmap);
    // Both, without a device: the atlas pixels and the metrics in the fields. Writes no file.
    gfx::Result_t BuildAtlasImage(uint32_t maxTextureWidth, std::unique_ptr<GlyphBitmap_t>& pixels);

    // --- Drawing text (BitmapFontDraw.cpp) ---
    // Measuring and the two drawing operations are virtual: tests put a recording font in place of a
    // real one to see what the screens draw.
    // Allocates the vertex batch and records the saved and the drawing state blocks. S_OK.
    gfx::Result_t CreateStateBlocks();
    // Deletes the state blocks (when the device is known) and frees the batch. S_OK.
    gfx::Result_t ReleaseStateBlocks();
    // The size of a text in atlas texels: the widest line by the number of lines times the line
    // height. E_FAIL for a null argument.
    virtual gfx::Result_t GetTextExtent(const char* text, gfx::Size_t* size) const;
    // Draws text at viewport position (x, y) (-1..1 across and down) with lines scaleY of the
    // viewport height high. E_FAIL, drawing nothing, without a device, state blocks or batch. The
    // end-x argument is not written.
    virtual gfx::Result_t DrawText(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                   const char* text, uint32_t flags = 0, float* endX = nullptr);
    // The same in cells of the mean width; *endX (when given) receives the pen's final x in viewport
    // units.
    virtual gfx::Result_t DrawTextMonospaced(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                             const char* text, uint32_t flags = 0, float* endX = nullptr);

    // Where DrawTextMonospaced would end the text drawn at x with scaleX, without drawing it: *endX
    // receives the pen's final x in viewport units. E_FAIL, endX untouched, when the font cannot tell
    // (no device or viewport, no metrics, a null argument).
    virtual gfx::Result_t MeasureTextMonospaced(float x, float scaleX, const char* text, float* endX) const;

    // --- State ---
    char m_faceName[80];
    uint32_t m_height;
    uint32_t m_flags;
    gfx::Device_t* m_device = nullptr; // not owned; the device of the last CreateAtlas
    gfx::Ref<gfx::Surface_t> m_atlas;  // ours, or the texture manager's when m_fromCache is set
    std::unique_ptr<std::array<FontVertex, kFontBatchVertices>> m_vertices;
    uint32_t m_texWidth = 0;
    uint32_t m_texHeight = 0;
    float m_textScale = 0.0f; // 1 at the requested size, below 1 after a scale-down
    std::array<FontCell, kFontCharCount> m_texCoords{};
    uint32_t m_spacing = 0;   // texels of empty margin left and right of every glyph in its cell
    float m_maxW = 0.0f;      // mean cell width in texture coordinates
    uint32_t m_fromCache = 0; // the metrics are valid and m_atlas is the texture manager's ".tga"
    uint32_t m_savedStateBlock = 0;
    uint32_t m_drawStateBlock = 0;

private:
    // Where a text starts and how it scales, in pixels (BitmapFontDraw.cpp).
    struct TextLayout
    {
        double width = 0, height = 0; // viewport
        double k = 0, kY = 0;         // pixels per atlas texel across and down
        double lineStart = 0;         // pen x at the start of every line
        double penY = 0;              // top of the first line
    };

    // The font height in pixels at the current scale: max(1, round(m_height * m_textScale)).
    int32_t ScaledHeight() const;
    bool CanDraw() const;
    // Switches the device to the font's states and places the text's first line. False when the
    // viewport or the line height leaves nothing to draw.
    bool BeginText(float x, float y, float scaleX, float scaleY, const unsigned char* text, uint32_t flags,
                   bool monospaced, TextLayout& layout);
    // Appends the six vertices of one glyph at the pen; draws the batch when it is full. Answers the
    // new vertex count.
    uint32_t AddGlyph(uint32_t count, double penX, double penY, double gw, double gh, float z, uint32_t colour,
                      const FontCell& cell);
    // Draws the batch (when not empty) and puts the device's states back.
    void EndText(uint32_t count);
    // Width and height of a character's cell (32 to 255) in texture coordinates.
    double CellWidth(unsigned char c) const;
    double CellHeight(unsigned char c) const;
};

// The data generator's entry: builds the atlas of a font without a device (glyph layer, layout,
// metrics and pixels; an alphabet wider than maxTextureWidth is scaled down as on a device of that
// limit) and writes "<folder><face><height>.ini" and ".bmp" exactly as the game would. When pixels is
// given it receives the rendered atlas (32-bit, white glyph coverage on black, top row first). S_OK, or
// the failing step's code (E_FAIL when a file cannot be written).
gfx::Result_t BuildBitmapFontCache(const char* face, uint32_t height, uint32_t flags, uint32_t maxTextureWidth,
                                   const std::string& folder, std::unique_ptr<GlyphBitmap_t>* pixels = nullptr);
