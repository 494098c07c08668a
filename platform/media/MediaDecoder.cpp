/*
 * Wraps a MediaSource_t in an FFmpeg custom reader, opens the container and picks one audio stream
 * and, when asked, one video stream, each with its own decoder. Each Decode call reads one packet,
 * feeds it to its stream's decoder and drains the frames. Sound goes through a resampler to
 * interleaved 16-bit samples in the device format, and pictures go through a scaler to opaque BGRA
 * with a time and duration in seconds. At the end of the file the decoders and resampler are
 * flushed once; after that Decode reports only End.
 */
#include "platform/media/MediaDecoder.h"

#include "platform/media/FfmpegHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdio>

namespace {

// Size of the buffer handed to the custom reader; once the reader exists, AvFree_t frees the
// buffer along with it.
constexpr int kIoBufferSize = 32 * 1024;
// Damaged packets in a row that are skipped before the file counts as undecodable.
constexpr int kTolerableBadPackets = 8;

// The frame's duration in its stream's time base (0 when unknown). FFmpeg 6 added AVFrame::duration and
// FFmpeg 7 removed pkt_duration, which FFmpeg 5 has alone: the field is taken from whichever the headers offer.
template <typename Frame>
int64_t FrameDuration(const Frame& frame)
{
    if constexpr (requires { frame.duration; })
        return frame.duration;
    else
        return frame.pkt_duration;
}

// FFmpeg's read callback must report the end of data as AVERROR_EOF rather than 0, so a zero-byte
// read becomes that and a negative one becomes an I/O error.
int ReadSource(void* opaque, uint8_t* buffer, int size)
{
    const int n = static_cast<MediaSource_t*>(opaque)->Read(buffer, size);
    if (n < 0)
        return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : n;
}

int64_t SeekSource(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<MediaSource_t*>(opaque);
    // AVSEEK_SIZE asks for the total size without moving; AVSEEK_FORCE is a hint bit, stripped so
    // that Seek gets only the plain origin.
    if (whence & AVSEEK_SIZE)
        return source->GetSize();
    const int64_t position = source->Seek(offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(EIO) : position;
}

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct MediaDecoder_t::Impl_t
{
    // Members are destroyed in reverse order, so the format context closes before the reader it
    // reads through is freed, and the reader before the source its callbacks point at.
    std::unique_ptr<MediaSource_t> source;
    AvPtr_t<AVIOContext> io;
    AvPtr_t<AVFormatContext> format;
    AvPtr_t<AVPacket> packet{av_packet_alloc()};
    AvPtr_t<AVFrame> frame{av_frame_alloc()};

    AudioFormat_t audioFormat;
    int audioIndex = -1;
    AvPtr_t<AVCodecContext> audioCodec;
    AvPtr_t<SwrContext> resampler;
    // The input the resampler was set up for; a change mid-stream sets it up again.
    int resamplerRate = 0;
    int resamplerFormat = -1;
    AVChannelLayout resamplerLayout{};
    std::vector<int16_t> converted;

    int videoIndex = -1;
    AvPtr_t<AVCodecContext> videoCodec;
    AvPtr_t<SwsContext> scaler;
    // Timestamp that picture times are measured from, fixed by the first timed picture;
    // nextVideoTime is the time given to a picture that has none.
    int64_t videoStart = AV_NOPTS_VALUE;
    double nextVideoTime = 0.0;

    // Set once the end of the file has been flushed through the decoders; from then on Decode
    // returns End.
    bool endOfInput = false;
    // Packets in a row whose decoding failed; any good packet resets it.
    int badPackets = 0;

    ~Impl_t() { av_channel_layout_uninit(&resamplerLayout); }

    AvPtr_t<AVCodecContext> OpenCodec(int index, std::string& reason)
    {
        const AVStream* stream = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (codec == nullptr)
        {
            reason = "no decoder for the stream's codec";
            return nullptr;
        }
        AvPtr_t<AVCodecContext> context(avcodec_alloc_context3(codec));
        if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        {
            reason = "the stream's codec parameters are not usable";
            return nullptr;
        }
        // Tells the decoder the time base of the packet timestamps, the same one ConvertPicture
        // uses to turn them into seconds.
        context->pkt_timebase = stream->time_base;
        const int result = avcodec_open2(context.get(), codec, nullptr);
        if (result < 0)
        {
            reason = "the decoder does not open: " + ErrorText(result);
            return nullptr;
        }
        return context;
    }

    bool SetUpResampler(const AVFrame* input)
    {
        // The existing resampler is kept while the rate, sample format and channel layout stay as
        // they were; otherwise it is built anew.
        if (resampler && resamplerRate == input->sample_rate && resamplerFormat == input->format &&
            av_channel_layout_compare(&resamplerLayout, &input->ch_layout) == 0)
            return true;
        AVChannelLayout inLayout{};
        // A layout with unspecified order or no channel count becomes the default layout for its
        // count, with at least one channel, so a frame declaring 0 channels is treated as mono.
        if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || input->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&inLayout, std::max(1, input->ch_layout.nb_channels));
        else if (av_channel_layout_copy(&inLayout, &input->ch_layout) < 0)
            return false;
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, audioFormat.channels);
        SwrContext* context = nullptr;
        // Output is interleaved signed 16-bit samples at the audio device's rate and channel
        // count.
        int result = swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_S16, audioFormat.rate, &inLayout,
                                         static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
        if (result >= 0)
            result = swr_init(context);
        av_channel_layout_uninit(&outLayout);
        // The input settings are stored even when setup fails, with the resampler cleared, so the
        // next frame with the same settings tries to build it again.
        av_channel_layout_uninit(&resamplerLayout);
        resamplerLayout = inLayout;
        resampler.reset(context);
        resamplerRate = input->sample_rate;
        resamplerFormat = input->format;
        if (result < 0)
        {
            resampler.reset();
            return false;
        }
        return true;
    }

    // Runs the resampler on a frame's samples, or with null input on what it still holds.
    void Resample(const AVFrame* input, std::vector<int16_t>& audio)
    {
        if (!resampler)
            return;
        const int inCount = input != nullptr ? input->nb_samples : 0;
        // Upper bound, per channel, on what the next call can give for inCount inputs plus what
        // the resampler has buffered.
        const int capacity = swr_get_out_samples(resampler.get(), inCount);
        if (capacity <= 0)
            return;
        const size_t channels = static_cast<size_t>(audioFormat.channels);
        converted.resize(static_cast<size_t>(capacity) * channels);
        uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
        // produced counts samples per channel, so produced times channels values are appended:
        // 1024 stereo samples add 2048 values.
        const int produced = swr_convert(resampler.get(), &out, capacity,
                                         input != nullptr ? const_cast<const uint8_t**>(input->extended_data) : nullptr,
                                         inCount);
        if (produced > 0)
            audio.insert(audio.end(), converted.begin(), converted.begin() + static_cast<ptrdiff_t>(produced * channels));
    }

    void ConvertPicture(const AVFrame* input, std::deque<std::shared_ptr<VideoFrame_t>>& video)
    {
        if (input->width <= 0 || input->height <= 0)
            return;
        // sws_getCachedContext returns the given context while its settings still fit and
        // otherwise frees it and makes a new one, so ownership passes out through release and back
        // into scaler.
        scaler.reset(sws_getCachedContext(scaler.release(), input->width, input->height,
                                          static_cast<AVPixelFormat>(input->format), input->width, input->height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler)
            return;
        auto picture = std::make_shared<VideoFrame_t>();
        picture->width = input->width;
        picture->height = input->height;
        picture->pixels.resize(static_cast<size_t>(input->width) * static_cast<size_t>(input->height));
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture->pixels.data()), nullptr, nullptr, nullptr};
        int strides[4] = {input->width * 4, 0, 0, 0};
        sws_scale(scaler.get(), input->data, input->linesize, 0, input->height, planes, strides);
        // The pictures of the video are opaque whatever the conversion left in the unused byte.
        for (uint32_t& pixel : picture->pixels)
            pixel |= 0xFF000000u;

        const AVStream* stream = format->streams[videoIndex];
        const double timeBase = av_q2d(stream->time_base);
        const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        const int64_t frameDuration = FrameDuration(*input);
        // Duration in seconds comes from the frame's own duration, else from the frame rate, else
        // 0.04; a duration of 3600 at time base 1/90000 and a rate of 25/1 each give 0.04.
        double duration = frameDuration > 0 ? double(frameDuration) * timeBase
                                            : (rate.num > 0 ? av_q2d(av_inv_q(rate)) : 0.04);
        const int64_t pts = input->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE)
        {
            // The origin is the earlier of the stream's start and the first timestamp: with start
            // 0, a first pts of 3003 at time base 1/30000 gives 0.1001 s.
            if (videoStart == AV_NOPTS_VALUE)
                videoStart = stream->start_time != AV_NOPTS_VALUE ? std::min(stream->start_time, pts) : pts;
            picture->time = double(pts - videoStart) * timeBase;
        }
        else
        {
            // Without a timestamp, a picture follows straight on from the end of the previous one.
            picture->time = nextVideoTime;
        }
        picture->duration = duration;
        nextVideoTime = picture->time + duration;
        video.push_back(std::move(picture));
    }

    // Takes every frame the decoder has ready. False when the decoder reports damage.
    bool Receive(AVCodecContext* codec, bool isAudio, std::vector<int16_t>& audio,
                 std::deque<std::shared_ptr<VideoFrame_t>>& video)
    {
        for (;;)
        {
            const int result = avcodec_receive_frame(codec, frame.get());
            // EAGAIN means the decoder wants more input and AVERROR_EOF that it is fully drained;
            // both end the loop normally.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            if (isAudio)
            {
                if (SetUpResampler(frame.get()))
                    Resample(frame.get(), audio);
            }
            else
            {
                ConvertPicture(frame.get(), video);
            }
            av_frame_unref(frame.get());
        }
    }

    bool Feed(AVCodecContext* codec, const AVPacket* input, bool isAudio, std::vector<int16_t>& audio,
              std::deque<std::shared_ptr<VideoFrame_t>>& video)
    {
        // A null input puts the decoder into draining, which is how Decode flushes it at the end
        // of the file.
        int result = avcodec_send_packet(codec, input);
        if (result == AVERROR(EAGAIN))
        {
            // The decoder is full: empty it and give the packet again.
            if (!Receive(codec, isAudio, audio, video))
                return false;
            result = avcodec_send_packet(codec, input);
        }
        // AVERROR_EOF means the decoder is already draining, so it is not counted as damage.
        if (result < 0 && result != AVERROR_EOF)
            return false;
        return Receive(codec, isAudio, audio, video);
    }
};

MediaDecoder_t::MediaDecoder_t(std::unique_ptr<Impl_t> impl) : m_impl(std::move(impl))
{
}

MediaDecoder_t::~MediaDecoder_t() = default;

std::unique_ptr<MediaDecoder_t> MediaDecoder_t::Open(std::unique_ptr<MediaSource_t> source, bool wantVideo,
                                                     AudioFormat_t audioFormat, std::string& reason)
{
    if (!source)
    {
        reason = "the file cannot be opened";
        return nullptr;
    }
    auto impl = std::make_unique<Impl_t>();
    impl->source = std::move(source);
    impl->audioFormat = audioFormat;
    if (!impl->packet || !impl->frame)
    {
        reason = "out of memory";
        return nullptr;
    }
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr)
    {
        reason = "out of memory";
        return nullptr;
    }
    impl->io.reset(avio_alloc_context(buffer, kIoBufferSize, 0, impl->source.get(), ReadSource, nullptr, SeekSource));
    if (!impl->io)
    {
        // The buffer has no owner until the reader exists, so it is freed here by hand.
        av_free(buffer);
        reason = "out of memory";
        return nullptr;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr)
    {
        reason = "out of memory";
        return nullptr;
    }
    format->pb = impl->io.get();
    // With this flag, closing the input leaves pb alone, and impl->io frees it instead.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself.
    int result = avformat_open_input(&format, nullptr, nullptr, nullptr);
    if (result < 0)
    {
        reason = "not a media file: " + ErrorText(result);
        return nullptr;
    }
    // From here the format context belongs to impl, so any later failure closes it along with the
    // rest of impl.
    impl->format.reset(format);
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0)
    {
        reason = "the streams cannot be read: " + ErrorText(result);
        return nullptr;
    }

    // Holds the latest decoder failure, reported only when no stream could be used: an audio
    // stream with no decoder and no video gives "no decoder for the stream's codec".
    std::string codecReason;
    const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A stream whose decoder fails is left unused rather than failing the open, as long as another
    // stream works.
    if (audioIndex >= 0)
    {
        impl->audioCodec = impl->OpenCodec(audioIndex, codecReason);
        if (impl->audioCodec)
            impl->audioIndex = audioIndex;
    }
    if (wantVideo)
    {
        const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A cover picture attached to a sound file is not a video.
        if (videoIndex >= 0 && !(format->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        {
            impl->videoCodec = impl->OpenCodec(videoIndex, codecReason);
            if (impl->videoCodec)
                impl->videoIndex = videoIndex;
        }
    }
    if (impl->audioIndex < 0 && impl->videoIndex < 0)
    {
        reason = codecReason.empty() ? "no sound or picture to play" : codecReason;
        return nullptr;
    }
    // Only the streams being played are read.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != impl->audioIndex && static_cast<int>(i) != impl->videoIndex)
            format->streams[i]->discard = AVDISCARD_ALL;
    return std::unique_ptr<MediaDecoder_t>(new MediaDecoder_t(std::move(impl)));
}

bool MediaDecoder_t::HasAudio() const
{
    return m_impl->audioIndex >= 0;
}

bool MediaDecoder_t::HasVideo() const
{
    return m_impl->videoIndex >= 0;
}

uint32_t MediaDecoder_t::GetLengthMs() const
{
    const AVFormatContext* format = m_impl->format.get();
    int64_t ms = 0;
    // The container's duration is in AV_TIME_BASE units (microseconds), so 2,500,000 becomes 2500
    // ms.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        ms = av_rescale(format->duration, 1000, AV_TIME_BASE);
    else
    {
        // Otherwise the length is the longest of the played streams' own durations, each rescaled
        // from its time base.
        for (int index : {m_impl->audioIndex, m_impl->videoIndex})
        {
            if (index < 0)
                continue;
            const AVStream* stream = format->streams[index];
            if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
                ms = std::max<int64_t>(ms, av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000}));
        }
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX));
}

MediaDecoder_t::Step_e MediaDecoder_t::Decode(std::vector<int16_t>& audio,
                                              std::deque<std::shared_ptr<VideoFrame_t>>& video)
{
    Impl_t& d = *m_impl;
    if (d.endOfInput)
        return Step_e::End;

    const int result = av_read_frame(d.format.get(), d.packet.get());
    if (result < 0)
    {
        // Any read error other than end of file, or an end of file after the reader recorded an
        // I/O error, ends decoding as an error.
        if (result != AVERROR_EOF || d.io->error < 0)
            return Step_e::Error;
        // The end of the file: let the decoders and the resampler give out what they still hold.
        d.endOfInput = true;
        bool intact = true;
        if (d.audioCodec)
        {
            intact = d.Feed(d.audioCodec.get(), nullptr, true, audio, video) && intact;
            // Null input drains the samples the resampler still holds once the audio decoder is
            // flushed.
            d.Resample(nullptr, audio);
        }
        // Feed is placed before && so the video flush still runs after an audio failure.
        if (d.videoCodec)
            intact = d.Feed(d.videoCodec.get(), nullptr, false, audio, video) && intact;
        // More, not End: the flushed output is delivered now, and the next call returns End.
        return intact ? Step_e::More : Step_e::Error;
    }

    bool intact = true;
    // Packets of other streams are skipped and count as intact.
    if (d.packet->stream_index == d.audioIndex)
        intact = d.Feed(d.audioCodec.get(), d.packet.get(), true, audio, video);
    else if (d.packet->stream_index == d.videoIndex)
        intact = d.Feed(d.videoCodec.get(), d.packet.get(), false, audio, video);
    av_packet_unref(d.packet.get());
    d.badPackets = intact ? 0 : d.badPackets + 1;
    // Up to kTolerableBadPackets damaged packets in a row are skipped: at 8 the result is still
    // More, and the ninth in a row gives Error.
    return d.badPackets > kTolerableBadPackets ? Step_e::Error : Step_e::More;
}
