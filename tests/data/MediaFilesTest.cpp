// The generated intro video and music, read back with the FFmpeg libraries: the formats the media
// player expects, the intro's length, and a music loop of the planned length whose end runs
// straight into its start.

#include "tests/data/StagedText.h"
#include "tools/mediagen/MenuTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Both FFmpeg close calls take the address of the pointer, so each deleter passes the address of
// its own copy.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using Format_t = std::unique_ptr<AVFormatContext, FormatCloser>;

struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using Codec_t = std::unique_ptr<AVCodecContext, CodecCloser>;

// Returns null when the staged file can't be opened or its stream info can't be read.
Format_t Open(const std::string& name)
{
    // The decoder's notes on trimmed encoder delay are expected; only errors are worth printing.
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* c = nullptr;
    const std::string path = datatest::StageFolder() + name;
    if (avformat_open_input(&c, path.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    // Wrapped before the stream info is read, so the early return below still closes the input.
    Format_t format(c);
    if (avformat_find_stream_info(c, nullptr) < 0)
        return nullptr;
    return format;
}

// Copies the stream's codec parameters into a new decoder context; if allocation, copying or
// opening fails, it returns null and the context is freed.
Codec_t OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return nullptr;
    Codec_t c(avcodec_alloc_context3(codec));
    if (!c || avcodec_parameters_to_context(c.get(), stream->codecpar) < 0 || avcodec_open2(c.get(), codec, nullptr) < 0)
        return nullptr;
    return c;
}

// Everything one stream decodes to: frame count, and for sound the left channel as floats.
struct Decoded_t {
    int frames = 0;
    int errors = 0;
    std::vector<float> left;
};

// For planar formats data[0] is the left channel; for interleaved 16-bit, index 2 * i skips the
// right sample that follows each left one. Integers are divided by 32768, so -32768 becomes -1.0.
// Any other format reads as 0.
float LeftSample(const AVFrame* f, int i)
{
    switch (f->format) {
    case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(f->data[0])[i];
    case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const std::int16_t*>(f->data[0])[i] / 32768.0f;
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const std::int16_t*>(f->data[0])[2 * i] / 32768.0f;
    default: return 0.0f;
    }
}

// Reads every packet, feeds only the chosen stream's packets to the decoder, and after each one
// pulls all frames now ready. A file, stream or decoder that can't be opened gives zero frames, no
// samples and no errors.
Decoded_t DecodeStream(const std::string& name, AVMediaType type)
{
    Decoded_t out;
    Format_t format = Open(name);
    if (!format)
        return out;
    const int index = av_find_best_stream(format.get(), type, -1, -1, nullptr, 0);
    if (index < 0)
        return out;
    Codec_t codec = OpenDecoder(format->streams[index]);
    if (!codec)
        return out;
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            ++out.frames;
            if (type == AVMEDIA_TYPE_AUDIO)
                for (int i = 0; i < frame->nb_samples; ++i)
                    out.left.push_back(LeftSample(frame.get(), i));
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Packets of the other stream are still unreferenced below, so the packet can be reused on
        // the next read.
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) < 0)
            ++out.errors;
        av_packet_unref(packet.get());
        drain();
    }
    // A null packet puts the decoder into draining mode, so the last drain collects the frames it
    // still holds back.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return out;
}

// Requires count > 0 and from + count no greater than the vector's size.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(IntroVideo, IsMpeg4In800x600At25FramesWithPcmSound)
{
    Format_t format = Open("Sound/START.avi");
    ASSERT_TRUE(format) << "Sound/START.avi is not staged or not readable";
    EXPECT_STREQ(format->iformat->name, "avi");

    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(video, 0);
    const AVStream* v = format->streams[video];
    EXPECT_EQ(v->codecpar->codec_id, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(v->codecpar->width, 800);
    EXPECT_EQ(v->codecpar->height, 600);
    EXPECT_EQ(av_q2d(v->avg_frame_rate), 25.0);

    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(audio, 0);
    const AVStream* a = format->streams[audio];
    EXPECT_EQ(a->codecpar->codec_id, AV_CODEC_ID_PCM_S16LE);
    EXPECT_EQ(a->codecpar->sample_rate, 44100);
    EXPECT_EQ(a->codecpar->ch_layout.nb_channels, 2);

    // The container's duration is in AV_TIME_BASE units, so dividing gives seconds.
    const double seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    EXPECT_GE(seconds, 6.0);
    EXPECT_LE(seconds, 10.0);
}

TEST(IntroVideo, DecodesWholeAndItsSoundLastsAsLongAsItsPictures)
{
    const Decoded_t pictures = DecodeStream("Sound/START.avi", AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(pictures.errors, 0);
    EXPECT_GE(pictures.frames, 6 * 25);
    EXPECT_LE(pictures.frames, 10 * 25);
    const Decoded_t sound = DecodeStream("Sound/START.avi", AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(sound.errors, 0);
    // The 0.04 s tolerance is one picture at 25 frames per second.
    EXPECT_NEAR(static_cast<double>(sound.left.size()) / 44100.0, pictures.frames / 25.0, 0.04);
}

TEST(Music, IsStereoMp3OfThePlannedLengthThatJoinsItsStart)
{
    Format_t format = Open("Sound/1a2b34c.mp3");
    ASSERT_TRUE(format) << "Sound/1a2b34c.mp3 is not staged or not readable";
    EXPECT_STREQ(format->iformat->name, "mp3");
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(audio, 0);
    const AVStream* a = format->streams[audio];
    EXPECT_EQ(a->codecpar->codec_id, AV_CODEC_ID_MP3);
    EXPECT_EQ(a->codecpar->sample_rate, 44100);
    EXPECT_EQ(a->codecpar->ch_layout.nb_channels, 2);
    const double planned = mediagen::kThemeSeconds;
    EXPECT_NEAR(static_cast<double>(format->duration) / AV_TIME_BASE, planned, 0.1);

    const Decoded_t sound = DecodeStream("Sound/1a2b34c.mp3", AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(sound.errors, 0);
    const double decoded = static_cast<double>(sound.left.size()) / 44100.0;
    EXPECT_NEAR(decoded, planned, 0.1);

    // The player rewinds and plays again at the end: the last and first moments are music, not a
    // fade or silence, and the step across the join is no bigger than steps inside the piece.
    const std::size_t n = sound.left.size();
    ASSERT_GT(n, 44100u);
    // 2205 samples at 44100 Hz.
    const std::size_t window = 2205;  // 50 ms
    EXPECT_GT(Rms(sound.left, 0, window), 0.02);
    EXPECT_GT(Rms(sound.left, n - window, window), 0.02);
    std::vector<float> steps;
    for (std::size_t i = 1; i < n; ++i)
        steps.push_back(std::fabs(sound.left[i] - sound.left[i - 1]));
    // Index at 99 % of the steps; for 1,000,000 steps that is 990,000. nth_element puts there the
    // value a full sort would, the 99th-percentile step.
    const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), p99, steps.end());
    // The jump from the last sample back to the first is treated as one more step and must not
    // exceed the 99th-percentile step.
    EXPECT_LE(std::fabs(sound.left.front() - sound.left.back()), *p99);
}

} // namespace
