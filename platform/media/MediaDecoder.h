#pragma once
// Decoding of one media file with the FFmpeg libraries: its sound resampled to the audio device's format,
// its pictures converted to the window layer's pixels.

#include "platform/audio/AudioStream.h"
#include "platform/media/MediaSource.h"
#include "platform/media/VideoFrame.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class MediaDecoder_t
{
public:
    enum class Step_e
    {
        More,    // decoded (or skipped) one piece; there is more
        End,     // everything has been delivered
        Error,   // the file could not be read or decoded any further
    };

    // Opens a source; null, with the reason, when it holds no sound (nor, with wantVideo, any picture) that
    // can be decoded.
    static std::unique_ptr<MediaDecoder_t> Open(std::unique_ptr<MediaSource_t> source, bool wantVideo,
                                                AudioFormat_t audioFormat, std::string& reason);
    ~MediaDecoder_t();
    MediaDecoder_t(const MediaDecoder_t&) = delete;
    MediaDecoder_t& operator=(const MediaDecoder_t&) = delete;

    bool HasAudio() const;
    bool HasVideo() const;
    // The playing time in milliseconds; 0 when the file does not tell.
    uint32_t GetLengthMs() const;

    // Decodes the next packet: appends its sound (interleaved samples in the audio format) to audio and its
    // pictures to video.
    Step_e Decode(std::vector<int16_t>& audio, std::deque<std::shared_ptr<VideoFrame_t>>& video);

private:
    struct Impl_t;
    explicit MediaDecoder_t(std::unique_ptr<Impl_t> impl);
    std::unique_ptr<Impl_t> m_impl;
};
