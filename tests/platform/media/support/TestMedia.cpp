/*
 * Writes small test media files through FFmpeg. Writer guesses the container from the path.
 * AddSound and AddPictures each open an encoder and add a stream, and both must come before Write,
 * because Write opens the file, writes the header, and then interleaves generated frames by time.
 * Write then drains each encoder and writes the trailer. Any failing FFmpeg call is turned into a
 * Failure by Check. Run catches it and returns false with the reason, so the two public functions
 * never throw it.
 */
#include "tests/platform/media/support/TestMedia.h"

#include "platform/media/FfmpegHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <memory>
#include <numbers>
#include <algorithm>

namespace {

// The only exception type Run catches: it carries Check's text up to the caller's reason string.
struct Failure
{
    std::string reason;
};

// The first sample format the encoder takes (16-bit when it names none). FFmpeg 7.1 asks the codec context
// for it and deprecates the list in AVCodec, which older releases offer alone.
AVSampleFormat FirstSampleFormat(const AVCodecContext* context, const AVCodec* codec)
{
    const AVSampleFormat* formats = nullptr;
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
    const void* config = nullptr;
    // When this query succeeds, config points at a list ended by AV_SAMPLE_FMT_NONE, or stays null
    // when the encoder names no restriction.
    if (avcodec_get_supported_config(context, codec, AV_CODEC_CONFIG_SAMPLE_FORMAT, 0, &config, nullptr) >= 0)
        formats = static_cast<const AVSampleFormat*>(config);
#else
    (void)context;
    formats = codec->sample_fmts;
#endif
    // Both a null list and an empty one fall back to 16-bit.
    return formats != nullptr && formats[0] != AV_SAMPLE_FMT_NONE ? formats[0] : AV_SAMPLE_FMT_S16;
}

// FFmpeg reports errors as negative codes. The message joins the step name with av_strerror's
// text, for example "header: ...".
void Check(int result, const char* what)
{
    if (result < 0)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw Failure{std::string(what) + ": " + text};
    }
}

// One output file with at most one sound and one picture stream.
class Writer
{
public:
    explicit Writer(const std::string& path) : m_path(path)
    {
        // With no format and no format name given, the muxer is guessed from the extension of
        // path.
        Check(avformat_alloc_output_context2(&m_format, nullptr, nullptr, path.c_str()), "output format");
    }

    ~Writer()
    {
        if (m_format != nullptr)
        {
            // m_opened is set only after avio_open succeeds, so a failed open never reaches
            // avio_closep.
            if (m_opened)
                avio_closep(&m_format->pb);
            avformat_free_context(m_format);
        }
    }

    // Stores the tone so that WriteSound and Write can use its rate, channel count and pitch.
    void AddSound(const TestTone_t& tone)
    {
        // The container's own sound codec, except that pictures go with plain PCM sound.
        const AVCodecID id = std::string(m_format->oformat->name) == "avi" ? AV_CODEC_ID_PCM_S16LE
                                                                           : m_format->oformat->audio_codec;
        const AVCodec* codec = avcodec_find_encoder(id);
        if (codec == nullptr)
            throw Failure{"no sound encoder"};
        m_tone = tone;
        m_audio.reset(avcodec_alloc_context3(codec));
        m_audio->sample_fmt = FirstSampleFormat(m_audio.get(), codec);
        m_audio->sample_rate = tone.rate;
        av_channel_layout_default(&m_audio->ch_layout, tone.channels);
        m_audio->bit_rate = 128000;
        // With a time base of one over the rate, a timestamp counts samples, and WriteSound uses
        // the first sample index as pts.
        m_audio->time_base = AVRational{1, tone.rate};
        // Some muxers need codec setup data in the stream header rather than in each packet.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(m_audio.get(), codec, nullptr), "sound encoder");
        m_audioStream = avformat_new_stream(m_format, nullptr);
        Check(avcodec_parameters_from_context(m_audioStream->codecpar, m_audio.get()), "sound parameters");
        // This is only a request: avformat_write_header may pick another time base, which is why
        // Encode rescales every packet.
        m_audioStream->time_base = m_audio->time_base;
        // Samples per channel: 1.0 s at 44100 Hz gives 44100.
        m_audioFrames = static_cast<int64_t>(std::llround(tone.seconds * tone.rate));
    }

    // Same steps as AddSound, but for MPEG-4 pictures in YUV 4:2:0. The time base is one over the
    // frame rate, so pts is the frame index, and there is a key frame at least every 12 frames.
    void AddPictures(const TestVideo_t& video)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (codec == nullptr)
            throw Failure{"no picture encoder"};
        m_picture = video;
        m_video.reset(avcodec_alloc_context3(codec));
        m_video->width = video.width;
        m_video->height = video.height;
        m_video->pix_fmt = AV_PIX_FMT_YUV420P;
        m_video->time_base = AVRational{1, video.framesPerSecond};
        m_video->framerate = AVRational{video.framesPerSecond, 1};
        m_video->gop_size = 12;
        m_video->bit_rate = 400000;
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(m_video.get(), codec, nullptr), "picture encoder");
        m_videoStream = avformat_new_stream(m_format, nullptr);
        Check(avcodec_parameters_from_context(m_videoStream->codecpar, m_video.get()), "picture parameters");
        m_videoStream->time_base = m_video->time_base;
        // 1.0 s at 25 frames per second gives 25 pictures.
        m_videoFrames = static_cast<int64_t>(std::llround(video.seconds * video.framesPerSecond));
    }

    void Write()
    {
        Check(avio_open(&m_format->pb, m_path.c_str(), AVIO_FLAG_WRITE), "file");
        m_opened = true;
        Check(avformat_write_header(m_format, nullptr), "header");
        int64_t audioDone = 0;
        int64_t videoDone = 0;
        // Interleave by time: whichever stream is behind gets the next frame.
        for (;;)
        {
            const bool audioLeft = m_audio && audioDone < m_audioFrames;
            const bool videoLeft = m_video && videoDone < m_videoFrames;
            if (!audioLeft && !videoLeft)
                break;
            // A finished stream's time becomes 1e30 so that it is never chosen. With 1024-sample
            // chunks at 44100 Hz and 25 fps, the order is sound at 0, picture 0 at 0, sound at
            // 0.023 s, sound at 0.046 s comes after picture 1 at 0.04 s, and so on. Ties go to
            // sound.
            const double audioTime = audioLeft ? double(audioDone) / m_tone.rate : 1e30;
            const double videoTime = videoLeft ? double(videoDone) / m_picture.framesPerSecond : 1e30;
            if (audioTime <= videoTime)
                audioDone += WriteSound(audioDone);
            else
                WritePicture(videoDone++);
        }
        // A null frame tells the encoder that input has ended, so Encode drains the packets it
        // still holds.
        if (m_audio)
            Encode(m_audio.get(), m_audioStream, nullptr);
        if (m_video)
            Encode(m_video.get(), m_videoStream, nullptr);
        Check(av_write_trailer(m_format), "trailer");
    }

private:
    int64_t WriteSound(int64_t first)
    {
        // An encoder that leaves frame_size at zero takes any count, so chunks of 1024 are used.
        const int frameSize = m_audio->frame_size > 0 ? m_audio->frame_size : 1024;
        // The last chunk is whatever remains. For example, 44100 samples in 1152-sample frames
        // give 38 full frames and then 324 samples.
        const int count = static_cast<int>(std::min<int64_t>(frameSize, m_audioFrames - first));
        AvPtr_t<AVFrame> frame(av_frame_alloc());
        frame->format = m_audio->sample_fmt;
        frame->nb_samples = count;
        frame->sample_rate = m_tone.rate;
        Check(av_channel_layout_copy(&frame->ch_layout, &m_audio->ch_layout), "layout");
        Check(av_frame_get_buffer(frame.get(), 0), "sound frame");
        const auto format = static_cast<AVSampleFormat>(frame->format);
        // Planar formats keep each channel in its own plane at index i. Packed formats interleave
        // the channels in plane 0 at i * channels + c.
        const bool planar = av_sample_fmt_is_planar(format);
        const int channels = m_tone.channels;
        for (int i = 0; i < count; ++i)
        {
            const double t = double(first + i) / m_tone.rate;
            // A sine at half of full scale, so that scaling into integer samples cannot overflow.
            // For 16-bit the peak is 16383.
            const double v = 0.5 * std::sin(2.0 * std::numbers::pi * m_tone.hertz * t);
            for (int c = 0; c < channels; ++c)
            {
                uint8_t* plane = frame->data[planar ? c : 0];
                const int index = planar ? i : i * channels + c;
                // Mapping the format to its packed form lets one switch cover both layouts.
                switch (av_get_packed_sample_fmt(format))
                {
                case AV_SAMPLE_FMT_S16:
                    reinterpret_cast<int16_t*>(plane)[index] = static_cast<int16_t>(v * 32767.0);
                    break;
                case AV_SAMPLE_FMT_S32:
                    reinterpret_cast<int32_t*>(plane)[index] = static_cast<int32_t>(v * 2147483647.0);
                    break;
                case AV_SAMPLE_FMT_FLT:
                    reinterpret_cast<float*>(plane)[index] = static_cast<float>(v);
                    break;
                default:
                    throw Failure{"sound sample format not written by the tests"};
                }
            }
        }
        frame->pts = first;
        Encode(m_audio.get(), m_audioStream, frame.get());
        // The count tells Write how many samples this chunk advanced.
        return count;
    }

    void WritePicture(int64_t index)
    {
        AvPtr_t<AVFrame> frame(av_frame_alloc());
        frame->format = m_video->pix_fmt;
        frame->width = m_video->width;
        frame->height = m_video->height;
        Check(av_frame_get_buffer(frame.get(), 0), "picture frame");
        // The colour is read as 0xAARRGGBB with alpha ignored. The default 0xFF2080E0 gives r=32,
        // g=128, b=224, which the BT.601 limited-range formulas below turn into y=111, u=184,
        // v=79.
        const double r = (m_picture.colour >> 16) & 0xFF;
        const double g = (m_picture.colour >> 8) & 0xFF;
        const double b = m_picture.colour & 0xFF;
        const auto y = static_cast<uint8_t>(std::lround(16.0 + 0.257 * r + 0.504 * g + 0.098 * b));
        const auto u = static_cast<uint8_t>(std::lround(128.0 - 0.148 * r - 0.291 * g + 0.439 * b));
        const auto v = static_cast<uint8_t>(std::lround(128.0 + 0.439 * r - 0.368 * g - 0.071 * b));
        // Rows start at linesize steps because the buffer's rows may be padded wider than the
        // picture.
        for (int row = 0; row < frame->height; ++row)
            std::fill_n(frame->data[0] + row * frame->linesize[0], frame->width, y);
        // Chroma planes in 4:2:0 are half width and half height: 160x120 gives 80x60.
        for (int row = 0; row < frame->height / 2; ++row)
        {
            std::fill_n(frame->data[1] + row * frame->linesize[1], frame->width / 2, u);
            std::fill_n(frame->data[2] + row * frame->linesize[2], frame->width / 2, v);
        }
        frame->pts = index;
        Encode(m_video.get(), m_videoStream, frame.get());
    }

    // Sends one frame, or null to flush, then writes every packet the encoder has ready. EAGAIN
    // means it wants more input, and EOF means the flush is complete.
    void Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
    {
        Check(avcodec_send_frame(codec, frame), "encode");
        AvPtr_t<AVPacket> packet(av_packet_alloc());
        for (;;)
        {
            const int result = avcodec_receive_packet(codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            Check(result, "encoded packet");
            // Packet timestamps come out in the codec's time base and must be in the stream's time
            // base for the muxer.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // av_interleaved_write_frame takes the packet's data and resets it, so the same packet
            // can be reused on the next pass.
            Check(av_interleaved_write_frame(m_format, packet.get()), "write");
        }
    }

    std::string m_path;
    // Owned by Writer and freed in the destructor together with its streams.
    AVFormatContext* m_format = nullptr;
    bool m_opened = false;
    TestTone_t m_tone;
    TestVideo_t m_picture;
    AvPtr_t<AVCodecContext> m_audio;
    AvPtr_t<AVCodecContext> m_video;
    AVStream* m_audioStream = nullptr;
    AVStream* m_videoStream = nullptr;
    int64_t m_audioFrames = 0;
    int64_t m_videoFrames = 0;
};

// Only Failure is caught, so other exceptions still propagate. Because the Writer lives inside
// body, the file is closed before Run returns.
bool Run(std::string* reason, auto&& body)
{
    try
    {
        body();
        return true;
    }
    catch (const Failure& failure)
    {
        if (reason != nullptr)
            *reason = failure.reason;
        return false;
    }
}

}  // namespace

bool WriteTestTone(const std::string& path, const TestTone_t& tone, std::string* reason)
{
    return Run(reason, [&] {
        Writer writer(path);
        writer.AddSound(tone);
        writer.Write();
    });
}

bool WriteTestVideo(const std::string& path, const TestVideo_t& video, std::string* reason)
{
    return Run(reason, [&] {
        Writer writer(path);
        if (video.withSound)
            writer.AddSound(TestTone_t{video.seconds});
        writer.AddPictures(video);
        writer.Write();
    });
}
