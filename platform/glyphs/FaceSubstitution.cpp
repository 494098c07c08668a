#include "platform/glyphs/FaceSubstitution.h"

#include <algorithm>
#include <cctype>

namespace {

struct Substitution_t
{
    const char* face;
    std::vector<std::string> families;
};

// The two faces the game draws its text with, and the family any other name falls back to.
const Substitution_t kSubstitutions[] = {
    {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono"}},
};
const char kFallbackFamily[] = "DejaVu Sans";

} // namespace

bool GlyphSameFamily(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> GlyphFaceCandidates(const std::string& face)
{
    for (const Substitution_t& s : kSubstitutions) {
        if (GlyphSameFamily(face, s.face))
            return s.families;
    }
    std::vector<std::string> families;
    if (!face.empty())
        families.push_back(face);
    if (!GlyphSameFamily(face, kFallbackFamily))
        families.push_back(kFallbackFamily);
    return families;
}
