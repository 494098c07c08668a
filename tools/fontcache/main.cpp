// Build-time maker of the game's font caches:
//   velmora_fontcache <stage folder> <work folder>

#include "tools/fontcache/GameFonts.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <stage folder> <work folder>\n", argv[0]);
        return 2;
    }
    try {
        for (const fontcache::GameFont_t& font : fontcache::kGameFonts)
            fontcache::MakeFontCache(font, argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_fontcache: %s\n", e.what());
        return 1;
    }
    return 0;
}
