#pragma once
// Which installed families stand in for a face name. The program names faces the way the Windows
// world knows them; here each of those has a fixed list of free substitutes, tried in order, and a
// family counts only when fontconfig's best match really is that family (fontconfig always answers
// something, often an unrelated default).
#include <optional>
#include <string>
#include <vector>

#include "platform/glyphs/GlyphWidthFit.h"

// The families to try for a face name (compared without regard to ASCII case): the substitutes of a
// known face, or else the name itself followed by the general fall-back family.
std::vector<std::string> GlyphFaceCandidates(const std::string& face);

// True when two family names are equal without regard to ASCII case.
bool GlyphSameFamily(const std::string& a, const std::string& b);

// The horizontal fit the substitutes of a face name are drawn with (GlyphWidthFit.h); none for a face
// drawn as its family draws it.
std::optional<GlyphWidthFit_t> GlyphFaceWidthFit(const std::string& face);
