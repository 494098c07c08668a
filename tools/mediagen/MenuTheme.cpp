#include "tools/mediagen/MenuTheme.h"

#include <array>

namespace mediagen {

namespace {

constexpr double kEighth = 60.0 / kThemeBeatsPerMinute / 2.0;
constexpr double kBar = 8 * kEighth;

struct Chord_t {
    std::array<int, 3> pad;  // voicing around the fourth octave
    int bass;                // root in the second octave
};

constexpr Chord_t kD{{62, 66, 69}, 38};
constexpr Chord_t kBm{{59, 62, 66}, 47};
constexpr Chord_t kG{{59, 62, 67}, 43};
constexpr Chord_t kA{{61, 64, 69}, 45};
constexpr Chord_t kFsm{{61, 66, 69}, 42};
constexpr Chord_t kEm{{59, 64, 67}, 40};

// A: the tune; B: a calmer answer; A again with a new ending; C: a bridge that turns back to A.
const std::array<Chord_t, kThemeBars> kChords = {
    kD, kBm, kG, kA, kD, kFsm, kG, kA,      // A
    kG, kA, kFsm, kBm, kEm, kA, kD, kA,     // B
    kD, kBm, kG, kA, kD, kFsm, kG, kA,      // A'
    kBm, kG, kD, kA, kBm, kG, kEm, kA,      // C, its last chord leads home to D
};

// The lead, bar by bar: pairs of (pitch, eighths); pitch 0 is a rest. Every bar sums to 8.
struct Step_t {
    int pitch;
    int eighths;
};
using Bar_t = std::array<Step_t, 4>;

const std::array<Bar_t, 8> kLeadA = {{
    {{{69, 2}, {78, 3}, {76, 1}, {74, 2}}},
    {{{71, 2}, {74, 2}, {78, 2}, {76, 2}}},
    {{{74, 3}, {71, 1}, {67, 4}, {0, 0}}},
    {{{69, 2}, {73, 2}, {76, 4}, {0, 0}}},
    {{{78, 2}, {81, 3}, {78, 1}, {74, 2}}},
    {{{73, 2}, {76, 2}, {78, 2}, {81, 2}}},
    {{{79, 3}, {78, 1}, {76, 2}, {74, 2}}},
    {{{76, 6}, {0, 2}, {0, 0}, {0, 0}}},
}};
// A' sings the first six bars of A again, then climbs into the bridge.
const std::array<Bar_t, 2> kLeadAEnding = {{
    {{{83, 3}, {81, 1}, {79, 2}, {78, 2}}},
    {{{76, 2}, {78, 2}, {79, 2}, {81, 2}}},
}};
const std::array<Bar_t, 8> kLeadB = {{
    {{{71, 4}, {74, 4}, {0, 0}, {0, 0}}},
    {{{73, 4}, {69, 4}, {0, 0}, {0, 0}}},
    {{{69, 2}, {73, 2}, {78, 4}, {0, 0}}},
    {{{74, 6}, {73, 2}, {0, 0}, {0, 0}}},
    {{{71, 2}, {67, 2}, {71, 2}, {76, 2}}},
    {{{73, 4}, {76, 4}, {0, 0}, {0, 0}}},
    {{{74, 2}, {78, 2}, {81, 4}, {0, 0}}},
    {{{76, 4}, {73, 2}, {69, 2}, {0, 0}}},
}};
const std::array<Bar_t, 8> kLeadC = {{
    {{{78, 4}, {74, 4}, {0, 0}, {0, 0}}},
    {{{79, 4}, {74, 4}, {0, 0}, {0, 0}}},
    {{{78, 3}, {76, 1}, {74, 4}, {0, 0}}},
    {{{73, 4}, {76, 4}, {0, 0}, {0, 0}}},
    {{{74, 2}, {78, 2}, {83, 4}, {0, 0}}},
    {{{81, 2}, {79, 2}, {78, 2}, {79, 2}}},
    {{{76, 3}, {74, 1}, {71, 4}, {0, 0}}},
    {{{73, 4}, {76, 2}, {0, 2}, {0, 0}}},
}};

const Bar_t& LeadBar(int bar)
{
    const auto i = static_cast<std::size_t>(bar % 8);
    switch (bar / 8) {
    case 0: return kLeadA[i];
    case 1: return kLeadB[i];
    case 2: return i < 6 ? kLeadA[i] : kLeadAEnding[i - 6];
    default: return kLeadC[i];
    }
}

// Arpeggio: eight eighths over the chord tones, the upper two an octave higher.
constexpr std::array<int, 8> kArpeggio = {0, 2, 1, 3, 2, 4, 3, 1};

int Section(int bar) { return bar / 8; }  // 0 A, 1 B, 2 A', 3 C

void AddLead(Score_t& score, int bar)
{
    double at = bar * kBar;
    const float level = Section(bar) == 1 ? 0.75f : Section(bar) == 3 ? 0.85f : 1.0f;
    for (const Step_t& s : LeadBar(bar)) {
        if (s.pitch != 0 && s.eighths > 0)
            score.notes.push_back({at, s.eighths * kEighth * 0.92, s.pitch, Voice_e::Bell, 0.34f * level, -0.1f});
        at += s.eighths * kEighth;
    }
}

void AddHarmony(Score_t& score, int bar)
{
    const Chord_t& c = kChords[bar];
    const double at = bar * kBar;
    const float pans[3] = {-0.55f, 0.0f, 0.55f};
    for (int i = 0; i < 3; ++i)
        score.notes.push_back({at, kBar * 0.98, c.pad[i], Voice_e::Pad, 0.16f, pans[i]});

    // Bass on beats 1 and 3, with a passing eighth before beat 3 in the livelier sections.
    score.notes.push_back({at, 3 * kEighth, c.bass, Voice_e::Bass, 0.42f, 0.0f});
    if (Section(bar) != 3)
        score.notes.push_back({at + 3 * kEighth, kEighth * 0.8, c.bass + 12, Voice_e::Bass, 0.25f, 0.0f});
    score.notes.push_back({at + 4 * kEighth, 4 * kEighth * 0.95, c.bass, Voice_e::Bass, 0.38f, 0.0f});

    const std::array<int, 5> tones = {c.pad[0] + 12, c.pad[1] + 12, c.pad[2] + 12, c.pad[0] + 24, c.pad[1] + 24};
    const float arpLevel = Section(bar) == 0 ? 0.09f : 0.13f;
    for (int e = 0; e < 8; ++e) {
        const float accent = e % 2 == 0 ? 1.0f : 0.7f;
        const float pan = e % 2 == 0 ? 0.45f : -0.45f;
        score.notes.push_back({at + e * kEighth, kEighth * 0.5, tones[kArpeggio[e]], Voice_e::Pluck, arpLevel * accent, pan});
    }
}

void AddDrums(Score_t& score, int bar)
{
    const double at = bar * kBar;
    const int section = Section(bar);
    const bool lastBar = bar == kThemeBars - 1;
    if (section == 3 && !lastBar) {
        // The bridge is half time: a kick on one, a clap on three.
        score.notes.push_back({at, 0.1, 36, Voice_e::Kick, 0.55f, 0.0f});
        score.notes.push_back({at + 4 * kEighth, 0.1, 60, Voice_e::Clap, 0.35f, 0.1f});
    } else {
        score.notes.push_back({at, 0.1, 36, Voice_e::Kick, 0.6f, 0.0f});
        score.notes.push_back({at + 4 * kEighth, 0.1, 36, Voice_e::Kick, 0.5f, 0.0f});
        if (section != 0) {
            score.notes.push_back({at + 2 * kEighth, 0.1, 60, Voice_e::Clap, 0.3f, 0.1f});
            score.notes.push_back({at + 6 * kEighth, 0.1, 60, Voice_e::Clap, 0.3f, 0.1f});
        }
    }
    // Hats on the eighths, in sixteenths through the last bar to lift the return to the top.
    const int steps = lastBar ? 16 : 8;
    const double step = kBar / steps;
    for (int i = 0; i < steps; ++i) {
        const float level = (i % 2 == 0 ? 0.16f : 0.1f) * (lastBar ? 0.6f + 0.4f * i / steps : 1.0f);
        score.notes.push_back({at + i * step, 0.05, 90, Voice_e::Hat, level, 0.3f});
    }
}

} // namespace

Score_t ComposeMenuTheme()
{
    Score_t score;
    score.seconds = kThemeSeconds;
    for (int bar = 0; bar < kThemeBars; ++bar) {
        AddHarmony(score, bar);
        AddLead(score, bar);
        AddDrums(score, bar);
    }
    return score;
}

} // namespace mediagen
