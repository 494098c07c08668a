#pragma once
// The game's music: a one-minute piece in D major at 128 beats a minute, 32 bars of four beats.
// Its last bar leads back into its first, so the player can rewind and play it again.

#include "tools/mediagen/Note.h"

#include <vector>

namespace mediagen {

struct Score_t {
    double seconds = 0.0;
    std::vector<Note_t> notes;
};

constexpr double kThemeBeatsPerMinute = 128.0;
constexpr int kThemeBars = 32;
// 32 bars × 4 beats × 60/128 s = 60 s exactly.
constexpr double kThemeSeconds = kThemeBars * 4 * 60.0 / kThemeBeatsPerMinute;

Score_t ComposeMenuTheme();

} // namespace mediagen
