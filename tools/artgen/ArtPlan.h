#pragma once
// The plan of the default pictures: for every element kind, its file name, the size it is drawn at
// and whether it carries alpha. A picture is stretched over its element's quad, so each is drawn in
// the quad's aspect at its on-screen size or twice that. Only pictures that lie over others carry
// alpha; the full-screen pictures, the lid's edge and the dialog frame are opaque.

#include <array>

namespace artgen {

struct PlannedPicture_t {
    int kind;
    const char* name;
    int width;   // pixels; 0 for the font glyph pictures, whose size the font's atlas builder decides
    int height;
    bool alpha;  // some pixel is not fully opaque
};

constexpr int kKindCount = 136;

const std::array<PlannedPicture_t, kKindCount>& ArtPlan();

// The two font glyph pictures (kinds 134 and 135) are made with the font caches (tools/fontcache),
// not drawn by the picture generator.
inline bool IsFontPicture(const PlannedPicture_t& p) { return p.width == 0; }

} // namespace artgen
