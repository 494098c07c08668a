#pragma once
// One note of a synthesised piece: when, how long, what pitch, which voice, how loud and where.

namespace mediagen {

enum class Voice_e {
    Bell,   // lead: soft two-operator FM bell
    Pad,    // sustained chords: detuned band-limited saws through a low-pass
    Bass,   // round bass: a few sine harmonics
    Pluck,  // short arpeggio notes
    Chime,  // long inharmonic bell for the intro's title moment
    Kick,   // pitch-swept sine thump
    Hat,    // short high noise
    Clap    // band-passed noise bursts
};

struct Note_t {
    double start = 0.0;   // seconds from the start of the piece
    double length = 0.0;  // seconds the key is held (the release follows)
    int pitch = 60;       // MIDI note number; 69 is 440 Hz
    Voice_e voice = Voice_e::Bell;
    float velocity = 1.0f;
    float pan = 0.0f;     // -1 left .. +1 right
};

} // namespace mediagen
