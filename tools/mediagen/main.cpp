// Build-time generator of the intro video and the music:
//   velmora_mediagen intro <file.avi>
//   velmora_mediagen music <file.mp3>
// Each file is written under a temporary name and renamed when complete, so an interrupted run
// never leaves a file the build would take for finished.

#include "tools/mediagen/IntroVideo.h"
#include "tools/mediagen/MenuMusic.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Drops the font caches that cairo and fontconfig keep for the life of the process, so that a run
// under the leak checker reports only our own allocations.
struct FontCacheRelease_t {
    ~FontCacheRelease_t()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const FontCacheRelease_t releaseAtExit;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s intro|music <output file>\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const std::filesystem::path target = argv[2];
    // The temporary name keeps the extension: the muxers choose by it.
    const std::filesystem::path partial = target.parent_path() / ("partial-" + target.filename().string());
    try {
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());
        if (what == "intro")
            mediagen::WriteIntroVideo(partial.string());
        else if (what == "music")
            mediagen::WriteMenuMusic(partial.string());
        else {
            std::fprintf(stderr, "unknown product \"%s\": intro or music\n", what.c_str());
            return 2;
        }
        std::filesystem::rename(partial, target);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_mediagen %s: %s\n", what.c_str(), e.what());
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    return 0;
}
