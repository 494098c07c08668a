/*
 * Synthesises notes into a stereo buffer, one note at a time, by adding samples. The constructor
 * fills a table with one period of a 24-harmonic sawtooth, which Saw reads with linear
 * interpolation for the pad voice. Render turns a note into a span of frames and computes each
 * sample from its voice's formula and envelope. It adds the samples with constant-power pan gains,
 * either stopping at the buffer's end or wrapping to its start. RenderAll renders each note in
 * turn into the same buffer, so overlapping notes sum.
 */
#include "tools/mediagen/Synth.h"

#include "tools/mediagen/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mediagen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSawTableSize = 4096;
constexpr int kSawHarmonics = 24;

// Attack, then hold while the key is down, then an exponential-looking linear release.
double KeyEnvelope(double t, double attack, double held, double release)
{
    // Example with attack 0.006, held 0.2 and release 0.35: t = 0.003 gives 0.5, t = 0.1 gives 1,
    // t = 0.375 gives r = 0.5 and 0.25, and from t = 0.55 on the result is 0. The attack test
    // comes first, so a key held for less than the attack still ramps.
    if (t < attack)
        return t / attack;
    if (t < held)
        return 1.0;
    const double r = (t - held) / release;
    return r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
}

} // namespace

// Equal temperament from A4: pitch 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double PitchToHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

double Synth_t::ReleaseOf(Voice_e voice)
{
    // Kick, Hat and Clap get no release because Render gives them fixed spans. The return after
    // the switch covers values outside the enum.
    switch (voice) {
    case Voice_e::Bell: return 0.35;
    case Voice_e::Pad: return 0.7;
    case Voice_e::Bass: return 0.09;
    case Voice_e::Pluck: return 0.12;
    case Voice_e::Chime: return 2.5;
    case Voice_e::Kick: return 0.0;
    case Voice_e::Hat: return 0.0;
    case Voice_e::Clap: return 0.0;
    }
    return 0.0;
}

Synth_t::Synth_t(int sampleRate) : m_rate(sampleRate), m_saw(kSawTableSize + 1)
{
    for (int i = 0; i <= kSawTableSize; ++i) {
        const double x = kTwoPi * i / kSawTableSize;
        double v = 0.0;
        for (int h = 1; h <= kSawHarmonics; ++h)
            v += std::sin(h * x) / h;
        m_saw[i] = static_cast<float>(v * 0.55);
    }
}

float Synth_t::Saw(double phase) const
{
    // Only the fractional part of the phase counts, so a phase given in cycles of any size
    // (frequency times seconds) maps into one period. For example, a phase of 3.25 reads table
    // position 1024.
    const double p = (phase - std::floor(phase)) * kSawTableSize;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    return m_saw[i] + (m_saw[i + 1] - m_saw[i]) * f;
}

void Synth_t::RenderAll(const std::vector<Note_t>& notes, StereoBuffer_t& out, bool wrap) const
{
    for (const Note_t& n : notes)
        Render(n, out, wrap);
}

void Synth_t::Render(const Note_t& note, StereoBuffer_t& out, bool wrap) const
{
    const std::size_t total = out.Frames();
    if (total == 0 || note.length <= 0.0)
        return;
    const double f = PitchToHz(note.pitch);
    const double rate = m_rate;
    const double held = note.length;
    // A voice sounds for its held time plus its release. The three drum voices ignore the note's
    // length here and take fixed spans instead.
    double span = held + ReleaseOf(note.voice);
    if (note.voice == Voice_e::Kick)
        span = 0.45;
    else if (note.voice == Voice_e::Hat)
        span = 0.09;
    else if (note.voice == Voice_e::Clap)
        span = 0.3;
    // The first frame is rounded while the count truncates. A kick at 44100 Hz spans 0.45 × 44100
    // = 19845 frames.
    const auto first = static_cast<std::int64_t>(std::llround(note.start * rate));
    const auto count = static_cast<std::int64_t>(span * rate);

    // Constant-power pan: pan −1..1 maps to an angle 0..π/2. Pan 0 gives cos = sin ≈ 0.707 on each
    // side, so left² + right² always equals velocity².
    const double angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0) * kTwoPi / 8.0;
    const float gainL = static_cast<float>(std::cos(angle)) * note.velocity;
    const float gainR = static_cast<float>(std::sin(angle)) * note.velocity;

    // The seed mixes the start frame and the pitch, so identical hits at different times get
    // different noise while every run renders the same bytes.
    Noise_t noise(static_cast<std::uint32_t>(first * 2654435761u + note.pitch));
    double lowpass = 0.0;                 // pad filter state
    double band1 = 0.0, band2 = 0.0;      // clap resonator state
    double lastNoise = 0.0;               // hat high-pass state
    double kickPhase = 0.0;

    for (std::int64_t i = 0; i < count; ++i) {
        const double t = i / rate;
        double v = 0.0;
        switch (note.voice) {
        case Voice_e::Bell: {
            // The FM index starts at 1.85 and settles to 0.25, which makes the attack bright and
            // the tail nearly pure. Vibrato only begins after 0.3 s.
            const double index = 1.6 * std::exp(-t * 5.0) + 0.25;
            const double vib = t > 0.3 ? 0.003 * std::sin(kTwoPi * 5.2 * t) : 0.0;
            const double mod = index * std::sin(kTwoPi * f * t);
            v = std::sin(kTwoPi * f * (1.0 + vib) * t + mod) * (0.55 + 0.45 * std::exp(-t * 2.2));
            v += 0.18 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t * 6.0);
            v *= KeyEnvelope(t, 0.006, held, ReleaseOf(note.voice));
            break;
        }
        case Voice_e::Pad: {
            // Two saws detuned by ±0.35 % beat against each other over a sine an octave below. The
            // second saw starts 0.31 of a period later, so the two do not start in step.
            const double raw = Saw(f * 1.0035 * t) + Saw(f * 0.9965 * t + 0.31) + 0.6 * std::sin(kTwoPi * 0.5 * f * t);
            const double cutoff = 900.0 + 500.0 * std::sin(kTwoPi * 0.25 * t);
            // The cutoff sweeps 400..1400 Hz at a quarter hertz and feeds a one-pole coefficient.
            // The filter state lives outside the loop because each sample depends on the previous
            // one.
            const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
            lowpass += a * (raw - lowpass);
            v = 0.5 * lowpass * KeyEnvelope(t, 0.4, held, ReleaseOf(note.voice));
            break;
        }
        case Voice_e::Bass: {
            v = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2.0 * f * t) + 0.08 * std::sin(kTwoPi * 3.0 * f * t);
            v *= (0.65 + 0.35 * std::exp(-t * 8.0)) * KeyEnvelope(t, 0.008, held, ReleaseOf(note.voice));
            break;
        }
        case Voice_e::Pluck: {
            const double p = kTwoPi * f * t;
            v = std::sin(p) + std::sin(3.0 * p) / 9.0 + std::sin(5.0 * p) / 25.0;
            v *= std::exp(-t * 7.0) * KeyEnvelope(t, 0.003, held, ReleaseOf(note.voice));
            break;
        }
        case Voice_e::Chime: {
            const double mod = 2.2 * std::exp(-t * 1.5) * std::sin(kTwoPi * 3.5 * f * t);
            v = std::sin(kTwoPi * f * t + mod) * std::exp(-t * 1.1);
            v += 0.3 * std::sin(kTwoPi * 2.76 * f * t) * std::exp(-t * 2.4);
            v *= KeyEnvelope(t, 0.004, held, ReleaseOf(note.voice));
            break;
        }
        case Voice_e::Kick: {
            const double freq = 44.0 + 95.0 * std::exp(-t * 28.0);
            // The phase is accumulated rather than computed as f·t because the frequency sweeps
            // from 139 Hz down to 44 Hz. The min term is a 2 ms fade-in.
            kickPhase += kTwoPi * freq / rate;
            v = std::sin(kickPhase) * std::exp(-t * 7.5) * std::min(1.0, t / 0.002);
            break;
        }
        case Voice_e::Hat: {
            const double n = noise.Next();
            // Taking the difference of successive noise values acts as a simple high-pass, leaving
            // only the hiss.
            v = (n - lastNoise) * 0.5 * std::exp(-t * 45.0);
            lastNoise = n;
            break;
        }
        case Voice_e::Clap: {
            // Two-pole resonator around 1.4 kHz fed by noise in three quick bursts.
            const double burst = t < 0.01 ? 1.0 : t < 0.02 ? 0.7 : std::exp(-(t - 0.02) * 18.0);
            const double in = noise.Next() * burst;
            // A pole radius of 0.97, below 1, keeps the resonator's ringing decaying after each
            // burst.
            const double w = kTwoPi * 1400.0 / rate;
            const double r = 0.97;
            const double y = in + 2.0 * r * std::cos(w) * band1 - r * r * band2;
            band2 = band1;
            band1 = y;
            v = y * 0.08;
            break;
        }
        }

        // With wrap, frames past the end land at the start, modulo the buffer length. Without
        // wrap, the loop stops at the first frame past the end. A frame before time zero keeps its
        // negative remainder under %, so the next check skips it in both modes.
        std::int64_t at = first + i;
        if (wrap)
            at %= static_cast<std::int64_t>(total);
        else if (at >= static_cast<std::int64_t>(total))
            break;
        if (at < 0)
            continue;
        out.left[static_cast<std::size_t>(at)] += static_cast<float>(v) * gainL;
        out.right[static_cast<std::size_t>(at)] += static_cast<float>(v) * gainR;
    }
}

} // namespace mediagen
