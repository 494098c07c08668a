#include "platform/glyphs/FaceSubstitution.h"

#include <algorithm>
#include <cctype>

namespace {

struct Substitution_t
{
    const char* face;
    std::vector<std::string> families;
    std::optional<GlyphWidthFit_t> fit;
};

// The two faces the game draws its text with, and the family any other name falls back to.
// The proportional face also draws the pages set in cells of its mean advance: its substitutes are
// evened out across so that wide letters do not run into each other there and narrow ones do not
// stand apart (FitGlyphWidth); the fixed-cell face needs nothing of the kind. The values keep that
// cell as wide as the face's own mean advance made it, so the pages keep their line widths, and leave
// a clear pixel between neighbouring letters of the pages at the sizes they are drawn at.
const Substitution_t kSubstitutions[] = {
    {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}, GlyphWidthFit_t{0.4, 0.2, 0.1, 0.07}},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono"}, std::nullopt},
};
const char kFallbackFamily[] = "DejaVu Sans";

const Substitution_t* SubstitutionOf(const std::string& face)
{
    for (const Substitution_t& s : kSubstitutions) {
        if (GlyphSameFamily(face, s.face))
            return &s;
    }
    return nullptr;
}

} // namespace

bool GlyphSameFamily(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> GlyphFaceCandidates(const std::string& face)
{
    if (const Substitution_t* s = SubstitutionOf(face))
        return s->families;
    std::vector<std::string> families;
    if (!face.empty())
        families.push_back(face);
    if (!GlyphSameFamily(face, kFallbackFamily))
        families.push_back(kFallbackFamily);
    return families;
}

std::optional<GlyphWidthFit_t> GlyphFaceWidthFit(const std::string& face)
{
    const Substitution_t* s = SubstitutionOf(face);
    return s ? s->fit : std::nullopt;
}
