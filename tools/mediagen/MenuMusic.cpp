#include "tools/mediagen/MenuMusic.h"

#include "tools/mediagen/Echo.h"
#include "tools/mediagen/MenuTheme.h"
#include "tools/mediagen/Mp3Writer.h"
#include "tools/mediagen/Synth.h"

#include <cmath>

namespace mediagen {

void WriteMenuMusic(const std::string& path)
{
    constexpr int kRate = 44100;
    const Score_t score = ComposeMenuTheme();
    StereoBuffer_t music(kRate, static_cast<std::size_t>(std::lround(score.seconds * kRate)));
    Synth_t synth(kRate);
    // Rendered round: what rings past the end sounds at the start, as it will when the music repeats.
    synth.RenderAll(score.notes, music, true);
    ApplyEcho(music, 60.0 / kThemeBeatsPerMinute * 0.75, 0.3f, 0.28f, true);
    Master(music, 0.85f);
    WriteMp3(path, music, 192000);
}

} // namespace mediagen
