#pragma once
// A streamed voice: 16-bit signed interleaved PCM in the device's format, queued in small parts and played
// in the order written. The media player feeds one from its own thread; every call is safe from any thread.

#include <cstddef>
#include <cstdint>

struct AudioFormat_t
{
    int rate = 44100;    // frames per second
    int channels = 2;    // interleaved samples per frame
};

class AudioStream_t
{
public:
    virtual ~AudioStream_t() = default;

    // The format that Write expects.
    virtual AudioFormat_t GetFormat() const = 0;
    // Frames that Write takes now without waiting for the device to play what is queued.
    virtual size_t GetWritableFrames() = 0;
    // Queues up to GetWritableFrames frames (frames × channels samples); returns the frames taken.
    virtual size_t Write(const int16_t* samples, size_t frames) = 0;
    // Queues what Write still holds back to fill a whole part: the end of the data has been written.
    virtual void Finish() = 0;
    // Starts or resumes playing what is queued; data written later follows without a gap while playing.
    virtual void Play() = 0;
    // Holds the position; Play continues from it.
    virtual void Pause() = 0;
    // Stops and drops everything queued; both counters restart at 0.
    virtual void Flush() = 0;
    // Frames written since the last Flush.
    virtual uint64_t GetWrittenFrames() = 0;
    // Frames played since the last Flush; never more than GetWrittenFrames.
    virtual uint64_t GetPlayedFrames() = 0;
};
