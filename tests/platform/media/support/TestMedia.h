#pragma once
// Tiny media files written by tests: a steady tone, and a video of plain coloured pictures. The container
// and codecs follow the file's extension: ".wav" 16-bit PCM, ".mp3" MPEG audio layer III, ".avi" MPEG-4
// pictures with 16-bit PCM sound.

#include <cstdint>
#include <string>

struct TestTone_t
{
    double seconds = 1.0;
    int rate = 44100;
    int channels = 2;
    double hertz = 440.0;
};

struct TestVideo_t
{
    double seconds = 1.0;
    int width = 160;
    int height = 120;
    int framesPerSecond = 25;
    uint32_t colour = 0xFF2080E0;   // 0xAARRGGBB of every picture
    bool withSound = true;          // a tone as TestTone_t's defaults
};

// Both return false, with the reason, when the file cannot be written.
bool WriteTestTone(const std::string& path, const TestTone_t& tone, std::string* reason = nullptr);
bool WriteTestVideo(const std::string& path, const TestVideo_t& video, std::string* reason = nullptr);
