// Build-time generator of the default pictures:
//   velmora_artgen pictures <stage folder>   every picture of the kind table but the font glyph
//                                            pictures, "logo.bmp" and "map.ini"
//   velmora_artgen sheets <folder> <stage>   a contact sheet and screen composites as PNG files
//                                            (the staged story texts are laid over the story pages)

#include "tools/artgen/ArtPlan.h"
#include "tools/artgen/BmpWriter.h"
#include "tools/artgen/FileOut.h"
#include "tools/artgen/LogoArt.h"
#include "tools/artgen/MapTracks.h"
#include "tools/artgen/PictureSet.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/TargaWriter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// cairo and fontconfig keep their font caches for the life of the process; dropping them at the
// end leaves a leak checker only our own allocations to report.
class FontCaches_t {
public:
    FontCaches_t() = default;
    FontCaches_t(const FontCaches_t&) = delete;
    FontCaches_t& operator=(const FontCaches_t&) = delete;
    ~FontCaches_t()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

void WritePictures(const std::filesystem::path& folder)
{
    for (const artgen::PlannedPicture_t& plan : artgen::ArtPlan()) {
        if (artgen::IsFontPicture(plan))
            continue;
        // Pictures with alpha are run-length packed (their clear surroundings pack well); the opaque
        // ones are stored plain, so the data set uses both forms the game's loader reads.
        artgen::WriteFileAtomically(folder / plan.name, artgen::EncodeTarga(artgen::DrawPicture(plan.kind), plan.alpha));
    }
    artgen::WriteFileAtomically(folder / "logo.bmp", artgen::EncodeBitmap24(artgen::DrawLogo()));
    artgen::WriteFileAtomically(folder / "map.ini", artgen::MapIniText());
}

} // namespace

int main(int argc, char** argv)
{
    const FontCaches_t fontCaches;
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s pictures <stage folder> | sheets <folder> <stage folder>\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const std::filesystem::path folder = argv[2];
    try {
        if (what == "pictures") {
            WritePictures(folder);
        } else if (what == "sheets" && argc == 4) {
            artgen::WriteSheets(folder, argv[3]);
        } else {
            std::fprintf(stderr, "unknown product \"%s\": pictures or sheets\n", what.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_artgen %s: %s\n", what.c_str(), e.what());
        return 1;
    }
    return 0;
}
