#pragma once
// Renders notes into a stereo buffer. With `wrap` a note that runs past the end of the buffer
// continues at its start, so a piece rendered that way repeats without a seam.

#include "tools/mediagen/Note.h"
#include "tools/mediagen/StereoBuffer.h"

#include <vector>

namespace mediagen {

class Synth_t {
public:
    explicit Synth_t(int sampleRate);

    void Render(const Note_t& note, StereoBuffer_t& out, bool wrap) const;
    void RenderAll(const std::vector<Note_t>& notes, StereoBuffer_t& out, bool wrap) const;

    // Seconds a voice keeps sounding after its key is released.
    static double ReleaseOf(Voice_e voice);

private:
    int m_rate;
    std::vector<float> m_saw;  // one band-limited sawtooth period

    float Saw(double phase) const;
};

double PitchToHz(double pitch);

} // namespace mediagen
