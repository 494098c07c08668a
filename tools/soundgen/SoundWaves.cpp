/*
 * Builds the game's sound effects from code. Each effect function fills a silent buffer of fixed
 * length with synthesised notes and with local generators for filtered noise, gliding sines and
 * steady tones. SoundWaves lists every effect with its name, file format, channel count and render
 * function. MakeWaveFile renders one entry, folds it to mono if asked and masters it to a peak of
 * 0.8. It then ramps the ends unless the wave loops, converts to 16-bit samples and passes them to
 * the encoder for its format.
 */
#include "tools/soundgen/SoundWaves.h"

#include "tools/mediagen/Echo.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Note.h"
#include "tools/mediagen/Synth.h"
#include "tools/wavegen/WaveGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace soundgen {

namespace {

using mediagen::Noise_t;
using mediagen::Note_t;
using mediagen::StereoBuffer_t;
using mediagen::Voice_e;

constexpr double kTwoPi = 6.283185307179586;

StereoBuffer_t Silence(double seconds)
{
    return StereoBuffer_t(kRate, static_cast<std::size_t>(seconds * kRate));
}

void Play(StereoBuffer_t& out, std::initializer_list<Note_t> notes)
{
    // Notes that run past the buffer's end are cut off there, because wrap is false.
    const mediagen::Synth_t synth(kRate);
    for (const Note_t& n : notes)
        synth.Render(n, out, false);
}

Note_t N(double start, double length, int pitch, Voice_e voice, float velocity = 1.0f, float pan = 0.0f)
{
    Note_t n;
    n.start = start;
    n.length = length;
    n.pitch = pitch;
    n.voice = voice;
    n.velocity = velocity;
    n.pan = pan;
    return n;
}

void Add(StereoBuffer_t& out, std::size_t at, double v)
{
    // Samples beyond the buffer are dropped, so generators may run past its end. The same value
    // goes to both channels, which centres the sound.
    if (at >= out.Frames())
        return;
    out.left[at] += static_cast<float>(v);
    out.right[at] += static_cast<float>(v);
}

// Noise through a one-pole low-pass whose cutoff moves from `fromHz` to `toHz`, decaying at `decay` per
// second after a 2 ms attack.
void Rumble(StereoBuffer_t& out, double start, double length, double fromHz, double toHz, double decay,
            double gain, std::uint32_t seed)
{
    Noise_t noise(seed);
    double state = 0.0;
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The cutoff moves linearly with t/length, so length must be nonzero.
        const double cutoff = fromHz + (toHz - fromHz) * (t / length);
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        state += a * (noise.Next() - state);
        // A 2 ms attack, then exponential decay.
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t * decay);
        Add(out, first + i, state * envelope * gain);
    }
}

// A sine whose pitch glides from `fromHz` to `toHz`, decaying at `decay` per second.
void Glide(StereoBuffer_t& out, double start, double length, double fromHz, double toHz, double decay, double gain)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The phase accumulates the momentary frequency, so the pitch moves smoothly from fromHz
        // to toHz with no jump.
        phase += kTwoPi * (fromHz + (toHz - fromHz) * (t / length)) / kRate;
        // A 3 ms fade-in and a fade-out over the last 10 ms.
        const double edge = std::min({1.0, t / 0.003, (length - t) / 0.01});
        Add(out, first + i, std::sin(phase) * std::exp(-t * decay) * edge * gain);
    }
}

// A tone of whole periods with its first harmonics, shaped at both ends so that pieces of it follow one
// another without a click.
void Tone(StereoBuffer_t& out, double start, double length, double hz, double gain)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double p = kTwoPi * hz * t;
        // Odd harmonics 3 and 5 at ¼ and 1/12 of the fundamental, with 5 ms fades at both ends.
        const double v = std::sin(p) + std::sin(3.0 * p) / 4.0 + std::sin(5.0 * p) / 12.0;
        const double edge = std::min({1.0, t / 0.005, (length - t) / 0.005});
        Add(out, first + i, v * edge * gain);
    }
}

StereoBuffer_t Chime()
{
    StereoBuffer_t b = Silence(0.9);
    Play(b, {N(0.0, 0.25, 84, Voice_e::Bell, 0.8f), N(0.08, 0.2, 91, Voice_e::Bell, 0.5f)});
    return b;
}

StereoBuffer_t Click()
{
    StereoBuffer_t b = Silence(0.06);
    Play(b, {N(0.0, 0.01, 96, Voice_e::Pluck), N(0.0, 0.01, 60, Voice_e::Hat, 0.6f)});
    return b;
}

StereoBuffer_t LidOpen()
{
    StereoBuffer_t b = Silence(0.65);
    Rumble(b, 0.0, 0.4, 300.0, 3000.0, 5.0, 0.5, 11);
    Play(b, {N(0.0, 0.06, 60, Voice_e::Pluck, 0.7f), N(0.07, 0.06, 64, Voice_e::Pluck, 0.7f),
             N(0.14, 0.06, 67, Voice_e::Pluck, 0.7f), N(0.21, 0.1, 72, Voice_e::Pluck, 0.8f)});
    return b;
}

StereoBuffer_t LidClose()
{
    StereoBuffer_t b = Silence(0.65);
    Rumble(b, 0.0, 0.4, 3000.0, 300.0, 5.0, 0.5, 12);
    Play(b, {N(0.0, 0.06, 72, Voice_e::Pluck, 0.7f), N(0.07, 0.06, 67, Voice_e::Pluck, 0.7f),
             N(0.14, 0.06, 64, Voice_e::Pluck, 0.7f), N(0.21, 0.1, 60, Voice_e::Pluck, 0.8f),
             N(0.3, 0.05, 36, Voice_e::Kick, 0.6f)});
    return b;
}

StereoBuffer_t StoneLand()
{
    StereoBuffer_t b = Silence(0.32);
    // The kick always renders 0.45 s, which is longer than this 0.32 s buffer, so its tail stops
    // at the buffer's end.
    Play(b, {N(0.0, 0.05, 36, Voice_e::Kick), N(0.0, 0.05, 52, Voice_e::Pluck, 0.5f)});
    Rumble(b, 0.0, 0.12, 2500.0, 800.0, 30.0, 0.4, 13);
    return b;
}

StereoBuffer_t StoneTap()
{
    StereoBuffer_t b = Silence(0.18);
    Play(b, {N(0.0, 0.03, 64, Voice_e::Pluck, 0.8f), N(0.0, 0.02, 60, Voice_e::Hat, 0.5f)});
    return b;
}

StereoBuffer_t Button()
{
    StereoBuffer_t b = Silence(0.1);
    Play(b, {N(0.0, 0.04, 88, Voice_e::Pluck)});
    Glide(b, 0.0, 0.06, 1200.0, 1000.0, 20.0, 0.4);
    return b;
}

// Two tones of 0.4 s each, whole periods both (352 of 880 Hz, 264 of 660 Hz): played round and round it
// has no seam.
StereoBuffer_t Alarm()
{
    StereoBuffer_t b = Silence(0.8);
    Tone(b, 0.0, 0.4, 880.0, 0.6);
    Tone(b, 0.4, 0.4, 660.0, 0.6);
    return b;
}

StereoBuffer_t WatchTick()
{
    StereoBuffer_t b = Silence(2.0);
    // Eight ticks 0.25 s apart alternate between pitch 96 on even ticks and 89 on odd ticks.
    // Together they fill the 2 s buffer.
    for (int i = 0; i < 8; ++i)
        Play(b, {N(0.25 * i, 0.01, i % 2 ? 89 : 96, Voice_e::Pluck, 0.8f), N(0.25 * i, 0.01, 60, Voice_e::Hat, 0.4f)});
    return b;
}

StereoBuffer_t WatchLand()
{
    StereoBuffer_t b = Silence(0.3);
    Play(b, {N(0.0, 0.01, 96, Voice_e::Pluck), N(0.12, 0.01, 89, Voice_e::Pluck), N(0.0, 0.02, 40, Voice_e::Kick, 0.4f)});
    return b;
}

StereoBuffer_t Overload()
{
    StereoBuffer_t b = Silence(0.6);
    for (int i = 0; i < 3; ++i)
        Tone(b, 0.2 * i, 0.15, 110.0 * (i + 2), 0.5);
    return b;
}

StereoBuffer_t BombHit()
{
    StereoBuffer_t b = Silence(0.3);
    // The clap and the kick do not take their sound from the pitch, and the clap uses it only to
    // seed its noise. Both render their own fixed spans whatever the length.
    Play(b, {N(0.0, 0.05, 36, Voice_e::Clap), N(0.0, 0.05, 36, Voice_e::Kick, 0.8f)});
    Rumble(b, 0.0, 0.2, 5000.0, 1000.0, 18.0, 0.5, 14);
    return b;
}

StereoBuffer_t Blast()
{
    StereoBuffer_t b = Silence(1.2);
    // A long noise rumble closing from 1800 to 150 Hz, under a sine that falls from 120 to 35 Hz
    // and a kick.
    Rumble(b, 0.0, 1.2, 1800.0, 150.0, 3.5, 1.0, 15);
    Glide(b, 0.0, 0.8, 120.0, 35.0, 4.0, 0.8);
    Play(b, {N(0.0, 0.05, 30, Voice_e::Kick)});
    return b;
}

StereoBuffer_t Score()
{
    StereoBuffer_t b = Silence(0.6);
    Play(b, {N(0.0, 0.08, 76, Voice_e::Bell, 0.7f), N(0.05, 0.08, 79, Voice_e::Bell, 0.7f),
             N(0.1, 0.12, 84, Voice_e::Bell, 0.8f)});
    return b;
}

StereoBuffer_t Vanish()
{
    StereoBuffer_t b = Silence(0.35);
    Glide(b, 0.0, 0.33, 1400.0, 300.0, 6.0, 0.6);
    Rumble(b, 0.0, 0.3, 6000.0, 1500.0, 10.0, 0.3, 16);
    return b;
}

StereoBuffer_t MineLand()
{
    StereoBuffer_t b = Silence(0.5);
    Play(b, {N(0.0, 0.05, 95, Voice_e::Chime, 0.6f), N(0.0, 0.05, 38, Voice_e::Kick), N(0.0, 0.02, 60, Voice_e::Clap, 0.5f)});
    return b;
}

StereoBuffer_t JokerLand()
{
    StereoBuffer_t b = Silence(0.6);
    Play(b, {N(0.0, 0.05, 88, Voice_e::Bell, 0.6f), N(0.06, 0.05, 91, Voice_e::Bell, 0.6f),
             N(0.12, 0.08, 96, Voice_e::Bell, 0.7f), N(0.0, 0.02, 60, Voice_e::Hat, 0.5f)});
    return b;
}

StereoBuffer_t LevelUp()
{
    StereoBuffer_t b = Silence(1.0);
    int at = 0;
    // Each note reads the count once and then increments it. The six bells start 70 ms apart, the
    // last at 0.35 s.
    for (int pitch : {60, 64, 67, 72, 76, 79})
        Play(b, {N(0.07 * at++, 0.1, pitch, Voice_e::Bell, 0.7f)});
    return b;
}

StereoBuffer_t Bonus()
{
    StereoBuffer_t b = Silence(1.4);
    Play(b, {N(0.0, 0.5, 72, Voice_e::Chime, 0.5f), N(0.0, 0.5, 76, Voice_e::Chime, 0.5f),
             N(0.0, 0.5, 79, Voice_e::Chime, 0.5f), N(0.1, 0.3, 84, Voice_e::Bell, 0.8f)});
    return b;
}

StereoBuffer_t Victory()
{
    StereoBuffer_t b = Silence(2.4);
    // The bells move from left to right as they rise, and the pad chord spreads across both sides.
    Play(b, {N(0.0, 0.12, 72, Voice_e::Bell, 0.8f, -0.3f), N(0.15, 0.12, 76, Voice_e::Bell, 0.8f, -0.1f),
             N(0.3, 0.12, 79, Voice_e::Bell, 0.8f, 0.1f), N(0.45, 0.5, 84, Voice_e::Bell, 0.9f, 0.3f),
             N(0.6, 1.0, 60, Voice_e::Pad, 0.5f, -0.5f), N(0.6, 1.0, 64, Voice_e::Pad, 0.5f, 0.5f),
             N(0.6, 1.0, 67, Voice_e::Pad, 0.5f), N(0.6, 0.6, 48, Voice_e::Bass, 0.6f)});
    mediagen::ApplyEcho(b, 0.18, 0.3f, 0.25f, false);
    return b;
}

// The longest: streamed from its file while it plays.
StereoBuffer_t GameOver()
{
    StereoBuffer_t b = Silence(5.0);
    int at = 0;
    for (int pitch : {72, 71, 67, 64, 60}) {
        // The bells alternate sides: counting on inside the call would leave the first side to the compiler.
        Play(b, {N(0.5 * at, 0.4, pitch, Voice_e::Bell, 0.8f, at % 2 ? -0.3f : 0.3f)});
        ++at;
    }
    // The bass holds under the falling bells for the first 2 s. A pad chord with a low bass note
    // takes over from 2 s, and the pads' 0.7 s release ends at 4.7 s, inside the 5 s buffer.
    Play(b, {N(0.0, 2.0, 48, Voice_e::Bass, 0.5f), N(2.0, 2.0, 48, Voice_e::Pad, 0.6f, -0.4f),
             N(2.0, 2.0, 55, Voice_e::Pad, 0.6f, 0.4f), N(2.0, 2.0, 60, Voice_e::Pad, 0.5f),
             N(2.0, 0.5, 36, Voice_e::Bass, 0.6f)});
    mediagen::ApplyEcho(b, 0.25, 0.35f, 0.3f, false);
    return b;
}

// Both channels carry their mean, for a wave that is written as one channel.
void ToMono(StereoBuffer_t& b)
{
    // Both channels get the mean, so Samples can take the left channel alone for one-channel
    // output.
    for (std::size_t i = 0; i < b.Frames(); ++i)
        b.left[i] = b.right[i] = 0.5f * (b.left[i] + b.right[i]);
}

// Short ramps at both ends, so that no wave starts or stops with a click.
void Ends(StereoBuffer_t& b)
{
    // A ramp of kRate/200 frames, but at most half the buffer, so the two ramps never overlap. The
    // gain starts at 0, which zeroes the first and last samples. An empty buffer gives n = 0.
    const std::size_t n = std::min<std::size_t>(b.Frames() / 2, kRate / 200);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        const std::size_t j = b.Frames() - 1 - i;
        b.left[i] *= g;
        b.right[i] *= g;
        b.left[j] *= g;
        b.right[j] *= g;
    }
}

std::vector<int16_t> Samples(const StereoBuffer_t& b, int channels)
{
    std::vector<int16_t> out;
    out.reserve(b.Frames() * static_cast<std::size_t>(channels));
    // Each value is clamped to ±1, scaled by 32767 and rounded. Stereo output interleaves left
    // then right.
    auto sample = [](float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    for (std::size_t i = 0; i < b.Frames(); ++i) {
        out.push_back(sample(b.left[i]));
        if (channels == 2)
            out.push_back(sample(b.right[i]));
    }
    return out;
}

} // namespace

const std::vector<SoundWave_t>& SoundWaves()
{
    // Built once. Every effect is mono except victory and game-over, and every one is Ogg except
    // click (plain WAV) and button (ADPCM WAV).
    static const std::vector<SoundWave_t> waves = {
        {"chime", WaveFile_e::Ogg, 1, Chime},
        {"click", WaveFile_e::PcmWav, 1, Click},
        {"lid-open", WaveFile_e::Ogg, 1, LidOpen},
        {"lid-close", WaveFile_e::Ogg, 1, LidClose},
        {"stone-land", WaveFile_e::Ogg, 1, StoneLand},
        {"stone-tap", WaveFile_e::Ogg, 1, StoneTap},
        {"button", WaveFile_e::AdpcmWav, 1, Button},
        {"alarm", WaveFile_e::Ogg, 1, Alarm},
        {"watch-tick", WaveFile_e::Ogg, 1, WatchTick},
        {"watch-land", WaveFile_e::Ogg, 1, WatchLand},
        {"overload", WaveFile_e::Ogg, 1, Overload},
        {"bomb-hit", WaveFile_e::Ogg, 1, BombHit},
        {"blast", WaveFile_e::Ogg, 1, Blast},
        {"score", WaveFile_e::Ogg, 1, Score},
        {"vanish", WaveFile_e::Ogg, 1, Vanish},
        {"mine-land", WaveFile_e::Ogg, 1, MineLand},
        {"joker-land", WaveFile_e::Ogg, 1, JokerLand},
        {"level-up", WaveFile_e::Ogg, 1, LevelUp},
        {"bonus", WaveFile_e::Ogg, 1, Bonus},
        {"victory", WaveFile_e::Ogg, 2, Victory},
        {"game-over", WaveFile_e::Ogg, 2, GameOver},
    };
    return waves;
}

std::string WaveFileName(const SoundWave_t& wave)
{
    // Both WAV kinds share the .wav extension.
    return std::string(wave.name) + (wave.file == WaveFile_e::Ogg ? ".ogg" : ".wav");
}

std::string MakeWaveFile(const SoundWave_t& wave)
{
    StereoBuffer_t b = wave.render();
    // Folding to mono comes before mastering, so the peak is measured on exactly what is written.
    if (wave.channels == 1)
        ToMono(b);
    mediagen::Master(b, 0.8f);
    // The loop's two ends meet each other: no ramps there.
    if (std::string(wave.name) != "alarm")
        Ends(b);
    const std::vector<int16_t> samples = Samples(b, wave.channels);
    switch (wave.file) {
    case WaveFile_e::Ogg:
        return wavegen::EncodeOgg(samples, wave.channels, kRate);
    case WaveFile_e::PcmWav:
        return wavegen::MakePcmWav(samples, wave.channels, kRate);
    case WaveFile_e::AdpcmWav:
        return wavegen::EncodeAdpcmWav(samples, wave.channels, kRate);
    }
    // Reached only for a file value outside the enum, and returns an empty string.
    return {};
}

} // namespace soundgen
