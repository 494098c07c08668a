#pragma once
// Writes an AVI file with MPEG-4 video (ISO 14496-2) and 16-bit PCM stereo sound. Frames are given as
// 32-bit BGRA pictures (cairo's layout on little-endian machines); sound as float samples.

#include "tools/mediagen/AvHandles.h"

#include <cstdint>
#include <memory>
#include <string>

struct SwsContext;

namespace mediagen {

struct VideoFormat_t {
    int width = 800;
    int height = 600;
    int framesPerSecond = 25;
    int bitRate = 4'000'000;
    int sampleRate = 44100;
};

class AviWriter_t {
public:
    AviWriter_t(const std::string& path, const VideoFormat_t& format);
    ~AviWriter_t();
    AviWriter_t(const AviWriter_t&) = delete;
    AviWriter_t& operator=(const AviWriter_t&) = delete;

    void WriteVideoFrame(const std::uint8_t* bgra, int stride);
    // Interleaved stereo samples, any count per call.
    void WriteAudio(const float* leftRight, int frames);
    void Finish();

private:
    VideoFormat_t m_format;
    OutputFile_t m_file;
    CodecContext_t m_video;
    CodecContext_t m_audio;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    Frame_t m_picture;
    Frame_t m_sound;
    SwsContext* m_scaler = nullptr;
    std::int64_t m_videoPts = 0;
    std::int64_t m_audioPts = 0;
};

} // namespace mediagen
