#include "tools/mediagen/IntroSound.h"

#include "tools/mediagen/Echo.h"
#include "tools/mediagen/Synth.h"
#include "tools/mediagen/TitleAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mediagen {

namespace {

// The notes of the five columns: D, F#, A, C#, E, one octave above the middle.
constexpr std::array<int, 5> kColumnPitch = {74, 78, 81, 85, 88};
// The columns of the drops in the order the animation lands them.
constexpr std::array<int, 15> kDropColumns = {2, 0, 4, 1, 3, 2, 0, 4, 1, 3, 2, 0, 4, 1, 3};
// D major pentatonic across about one and a half octaves; the rising run indexes it modulo 10.
constexpr std::array<int, 10> kPentatonic = {62, 64, 66, 69, 71, 74, 76, 78, 81, 83};

} // namespace

// Builds the intro's sound as a list of notes placed by TitleAnimation_t's constants and landing
// times. Synth_t renders the notes into a buffer as long as the animation. A non-circular echo and
// Master follow, and the last 1.2 s fade to silence.
StereoBuffer_t ComposeIntroSound(int sampleRate)
{
    const double seconds = TitleAnimation_t::kSeconds;
    StereoBuffer_t out(sampleRate, static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    std::vector<Note_t> notes;

    // The lower two pad notes pan left (−0.3) and the upper two pan right.
    for (int pitch : {50, 57, 64, 66})
        notes.push_back({0.0, TitleAnimation_t::kFlyStart + 0.4, pitch, Voice_e::Pad, 0.12f, pitch < 60 ? -0.3f : 0.3f});

    const std::vector<double> landings = TitleAnimation_t::LandingTimes();
    // The loop stops at whichever list is shorter, so landings past the fifteenth get no note.
    for (std::size_t i = 0; i < landings.size() && i < kDropColumns.size(); ++i) {
        const int column = kDropColumns[i];
        // Pan follows the column: column 0 gives −0.7, column 2 the centre, column 4 gives 0.7.
        const float pan = (column - 2) * 0.35f;
        notes.push_back({landings[i], 0.18, kColumnPitch[static_cast<std::size_t>(column)], Voice_e::Pluck, 0.32f, pan});
        notes.push_back({landings[i], 0.05, 80, Voice_e::Hat, 0.12f, pan});
    }

    const double run = TitleAnimation_t::RunMoment();
    // Three bells 0.08 s apart form a quick arpeggio at the run moment.
    for (int k = 0; k < 3; ++k)
        notes.push_back({run + 0.08 * k, 0.5, std::array<int, 3>{81, 86, 90}[static_cast<std::size_t>(k)], Voice_e::Bell, 0.3f, 0.0f});

    // The gems rise: a quick pentatonic run, two octaves up.
    const double fly = TitleAnimation_t::kFlyStart;
    const double flyEnd = TitleAnimation_t::kTitleMoment;
    for (int k = 0; k < 16; ++k) {
        const double at = fly + (flyEnd - fly) * k / 16.0;
        // Steps 10 to 15 wrap to the table's start one octave up; k = 12 gives 66 + 12 = 78. The
        // level grows from 0.12 to 0.345, and the pan alternates sides.
        const int pitch = kPentatonic[static_cast<std::size_t>(k % 10)] + 12 * (k / 10);
        notes.push_back({at, 0.1, pitch, Voice_e::Pluck, 0.12f + 0.015f * k, k % 2 ? 0.4f : -0.4f});
    }

    const double title = TitleAnimation_t::kTitleMoment;
    // The bass and pad hold from the title until the fade begins.
    const double hold = seconds - title - 1.2;
    for (int pitch : {74, 78, 81, 86})
        notes.push_back({title, 0.6, pitch, Voice_e::Chime, 0.22f, (pitch - 80) * 0.05f});
    notes.push_back({title, 0.1, 33, Voice_e::Kick, 0.7f, 0.0f});
    notes.push_back({title, hold, 38, Voice_e::Bass, 0.35f, 0.0f});
    for (int pitch : {50, 57, 62, 66, 69})
        notes.push_back({title, hold, pitch, Voice_e::Pad, 0.11f, pitch % 2 ? 0.35f : -0.35f});

    Synth_t synth(sampleRate);
    synth.RenderAll(notes, out, false);
    // The echo is not circular, so its tail does not come back at the start. Because it comes
    // before the fade, the fade also silences the echoes.
    ApplyEcho(out, 0.3, 0.35f, 0.35f, false);
    Master(out, 0.8f);

    // Fade to silence over the last 1.2 s so the intro ends by itself.
    const double fadeFrom = seconds - 1.2;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (t > fadeFrom) {
            // g falls from 1 at fadeFrom to 0 at the end and is squared; halfway through, g = 0.5
            // gives a gain of 0.25.
            const float g = static_cast<float>(std::clamp((seconds - t) / 1.2, 0.0, 1.0));
            out.left[i] *= g * g;
            out.right[i] *= g * g;
        }
    }
    return out;
}

} // namespace mediagen
