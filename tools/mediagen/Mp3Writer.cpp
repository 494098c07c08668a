/*
 * Encodes a StereoBuffer_t to MP3 with libmp3lame, using planar float stereo at the buffer's
 * sample rate. The stream parameters are copied from the opened encoder before file.Open writes
 * the header. The buffer is then fed in chunks of the encoder's frame size, with timestamps
 * counted in samples. A null frame flushes the encoder and Close writes the trailer.
 */
#include "tools/mediagen/Mp3Writer.h"

#include "tools/mediagen/AvCheck.h"
#include "tools/mediagen/AvHandles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace mediagen {

void WriteMp3(const std::string& path, const StereoBuffer_t& buffer, int bitRate)
{
    // This throws if the FFmpeg build has no libmp3lame encoder.
    const AVCodec* codec = AvRequire(avcodec_find_encoder_by_name("libmp3lame"), "MP3 encoder (libmp3lame)");

    OutputFile_t file(path, "mp3");
    AVStream* stream = AvRequire(avformat_new_stream(file.Get(), nullptr), "MP3 stream");

    CodecContext_t encoder(codec);
    AVCodecContext* c = encoder.Get();
    c->sample_rate = buffer.sampleRate;
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->bit_rate = bitRate;
    av_channel_layout_default(&c->ch_layout, 2);
    c->time_base = AVRational{1, buffer.sampleRate};
    if (file.Get()->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AvCheck(avcodec_open2(c, codec, nullptr), "opening the MP3 encoder");
    AvCheck(avcodec_parameters_from_context(stream->codecpar, c), "MP3 stream parameters");
    stream->time_base = c->time_base;

    file.Open();

    Frame_t frame;
    AVFrame* f = frame.Get();
    f->format = c->sample_fmt;
    f->sample_rate = c->sample_rate;
    AvCheck(av_channel_layout_copy(&f->ch_layout, &c->ch_layout), "MP3 frame layout");
    // 1152 is used when the encoder reports no fixed frame size.
    const int frameSize = c->frame_size > 0 ? c->frame_size : 1152;

    // The full size is set before the first Prepare, so the buffers are allocated for a whole
    // frame; later Prepare calls reuse them.
    f->nb_samples = frameSize;
    std::size_t at = 0;
    while (at < buffer.Frames()) {
        // Only the last chunk can be shorter: 2,646,000 samples give 2296 chunks of 1152 and a
        // final one of 1008.
        const int n = static_cast<int>(std::min<std::size_t>(frameSize, buffer.Frames() - at));
        frame.Prepare();
        f->nb_samples = n;
        // In planar format, data[0] holds the left channel and data[1] the right.
        auto* l = reinterpret_cast<float*>(f->data[0]);
        auto* r = reinterpret_cast<float*>(f->data[1]);
        std::copy_n(buffer.left.begin() + static_cast<std::ptrdiff_t>(at), n, l);
        std::copy_n(buffer.right.begin() + static_cast<std::ptrdiff_t>(at), n, r);
        // The timestamp is the sample offset, which matches the 1/sampleRate time base.
        f->pts = static_cast<std::int64_t>(at);
        file.Encode(c, f, stream);
        at += static_cast<std::size_t>(n);
    }
    // The null frame drains the packets the encoder still holds before the trailer is written.
    file.Encode(c, nullptr, stream);
    file.Close();
}

} // namespace mediagen
