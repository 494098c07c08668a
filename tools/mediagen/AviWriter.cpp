/*
 * Writes an AVI with two streams. MPEG-4 video is made from BGRA pictures that swscale converts to
 * YUV420P; 16-bit stereo PCM is made from float samples. The constructor sets up both encoders and
 * streams before it opens the file, because the header needs every stream. Each write call stamps
 * a timestamp that counts frames or samples and passes the frame to OutputFile_t::Encode. Finish
 * flushes both encoders and closes the file.
 */
#include "tools/mediagen/AviWriter.h"

#include "tools/mediagen/AvCheck.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace mediagen {

namespace {

const AVCodec* Encoder(const char* name) { return AvRequire(avcodec_find_encoder_by_name(name), name); }

} // namespace

AviWriter_t::AviWriter_t(const std::string& path, const VideoFormat_t& format)
    : m_format(format), m_file(path, "avi"), m_video(Encoder("mpeg4")), m_audio(Encoder("pcm_s16le"))
{
    AVFormatContext* container = m_file.Get();

    AVCodecContext* v = m_video.Get();
    v->width = format.width;
    v->height = format.height;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    // Video timestamps count frames: at 25 fps, frame 50 gets pts 50, which is 2 s.
    v->time_base = AVRational{1, format.framesPerSecond};
    v->framerate = AVRational{format.framesPerSecond, 1};
    v->bit_rate = format.bitRate;
    // One keyframe every 25 frames, once a second at the default rate. With no B-frames, packets
    // come out in the order they were sent.
    v->gop_size = 25;
    v->max_b_frames = 0;
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AvCheck(avcodec_open2(v, v->codec, nullptr), "opening the MPEG-4 encoder");
    m_videoStream = AvRequire(avformat_new_stream(container, nullptr), "video stream");
    AvCheck(avcodec_parameters_from_context(m_videoStream->codecpar, v), "video stream parameters");
    m_videoStream->time_base = v->time_base;
    m_videoStream->avg_frame_rate = v->framerate;

    AVCodecContext* a = m_audio.Get();
    a->sample_rate = format.sampleRate;
    a->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&a->ch_layout, 2);
    // Audio timestamps count samples, so each WriteAudio call moves the clock on by its frame
    // count.
    a->time_base = AVRational{1, format.sampleRate};
    AvCheck(avcodec_open2(a, a->codec, nullptr), "opening the PCM encoder");
    m_audioStream = AvRequire(avformat_new_stream(container, nullptr), "audio stream");
    AvCheck(avcodec_parameters_from_context(m_audioStream->codecpar, a), "audio stream parameters");
    m_audioStream->time_base = a->time_base;

    AVFrame* p = m_picture.Get();
    p->format = v->pix_fmt;
    p->width = v->width;
    p->height = v->height;

    // Source and target have the same size; only the pixel layout changes, from BGRA to YUV420P.
    m_scaler = sws_getContext(format.width, format.height, AV_PIX_FMT_BGRA, format.width, format.height,
                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    AvRequire(m_scaler, "colour converter");

    // The header is written only after both streams carry their parameters.
    m_file.Open();
}

AviWriter_t::~AviWriter_t() { sws_freeContext(m_scaler); }

void AviWriter_t::WriteVideoFrame(const std::uint8_t* bgra, int stride)
{
    // The encoder may still reference the previous picture, so the buffers are made writable
    // before sws_scale overwrites them.
    m_picture.Prepare();
    AVFrame* p = m_picture.Get();
    const std::uint8_t* source[1] = {bgra};
    const int sourceStride[1] = {stride};
    // Converts every row; stride is the byte length of one source row, which may be wider than
    // width × 4.
    sws_scale(m_scaler, source, sourceStride, 0, m_format.height, p->data, p->linesize);
    p->pts = m_videoPts++;
    m_file.Encode(m_video.Get(), p, m_videoStream);
}

void AviWriter_t::WriteAudio(const float* leftRight, int frames)
{
    if (frames <= 0)
        return;
    // PCM frames vary in size, so each gets fresh buffers.
    AVFrame* s = m_sound.Get();
    // Dropping the old buffers and layout lets each call allocate for a new nb_samples.
    av_frame_unref(s);
    s->format = AV_SAMPLE_FMT_S16;
    s->sample_rate = m_format.sampleRate;
    s->nb_samples = frames;
    AvCheck(av_channel_layout_copy(&s->ch_layout, &m_audio.Get()->ch_layout), "sound frame layout");
    AvCheck(av_frame_get_buffer(s, 0), "sound frame buffers");
    auto* out = reinterpret_cast<std::int16_t*>(s->data[0]);
    // Covers frames × 2 values, left and right interleaved. Clamping keeps the scaled value in the
    // int16 range: 1.5 becomes 1.0, giving 32767, and 0.5 gives lrint(16383.5) = 16384.
    for (int i = 0; i < frames * 2; ++i) {
        const float x = std::clamp(leftRight[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
    }
    // Two calls of 1764 frames get pts 0 and 1764.
    s->pts = m_audioPts;
    m_audioPts += frames;
    m_file.Encode(m_audio.Get(), s, m_audioStream);
}

void AviWriter_t::Finish()
{
    // A null frame drains each encoder; video is flushed before audio, and both before the
    // trailer.
    m_file.Encode(m_video.Get(), nullptr, m_videoStream);
    m_file.Encode(m_audio.Get(), nullptr, m_audioStream);
    m_file.Close();
}

} // namespace mediagen
