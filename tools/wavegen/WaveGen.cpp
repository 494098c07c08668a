/*
 * Synthesises a test tone and encodes interleaved 16-bit samples three ways: a PCM WAV built byte
 * by byte, Ogg Vorbis through libvorbisenc, and MS-ADPCM WAV through libsndfile. The libsndfile
 * paths go through virtual I/O callbacks over a MemoryFile string, so nothing touches disk, and
 * SfFrames reads a file back through the same callbacks. The Make* tone helpers only feed Tone
 * into the encoders. Samples are interleaved frame by frame: channel c of frame i sits at index i
 * * channels + c.
 */
#include "tools/wavegen/WaveGen.h"

#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace wavegen {

// Channel c is a sine at 440 + 110 * c Hz with amplitude 12000, so stereo gives 440 Hz on the left
// and 550 Hz on the right.
std::vector<int16_t> Tone(uint32_t frames, int channels, int rate)
{
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] =
                static_cast<int16_t>(12000 * std::sin(2 * M_PI * (440.0 + 110.0 * c) * i / rate));
    return samples;
}

std::string MakeOgg(uint32_t frames, int channels, int rate)
{
    return EncodeOgg(Tone(frames, channels, rate), channels, rate);
}

std::string EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate, float quality)
{
    // Integer division drops a trailing partial frame: 7 samples over 2 channels make 3 frames,
    // and the last sample is ignored.
    const auto frames = static_cast<uint32_t>(pcm.size() / size_t(channels));
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number means the same input gives the same stream serial on every run.
    ogg_stream_init(&os, 12345);

    std::string out;
    auto append = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, comment, code;
    // The three header packets are flushed onto their own pages before any audio, since Vorbis
    // headers must precede audio data.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page))
        append(page);

    // Audio is fed in chunks of at most 4096 frames: 10000 frames go as 4096, 4096 and 1808, then
    // a pass with n == 0 signals end of stream.
    const uint32_t chunk = 4096;
    for (uint32_t done = 0;;) {
        const uint32_t n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (uint32_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = pcm[size_t(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                    append(page);
            }
        }
        // On the end-of-stream pass, flush forces out the last partial page, which pageout holds
        // back.
        if (n == 0) {
            while (ogg_stream_flush(&os, &page))
                append(page);
            break;
        }
    }
    // Encoder state is torn down in the reverse order of its setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

namespace {

struct MemoryFile
{
    std::string bytes;
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->bytes.size(); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<MemoryFile*>(user);
    // Any whence other than SEEK_CUR or SEEK_END counts from 0, and a seek may land past the end.
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? sf_count_t(m->bytes.size()) : 0;
    m->pos = base + offset;
    return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<MemoryFile*>(user);
    // A read at or past the end returns 0 bytes.
    sf_count_t n = std::min<sf_count_t>(count, sf_count_t(m->bytes.size()) - m->pos);
    if (n <= 0)
        return 0;
    std::memcpy(ptr, m->bytes.data() + m->pos, size_t(n));
    m->pos += n;
    return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<MemoryFile*>(user);
    // A write past the end grows the string, filling any gap left by a seek with zero bytes.
    if (size_t(m->pos + count) > m->bytes.size())
        m->bytes.resize(size_t(m->pos + count));
    std::memcpy(m->bytes.data() + m->pos, ptr, size_t(count));
    m->pos += count;
    return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

} // namespace

std::string MakeAdpcmWav(uint32_t frames, int channels, int rate)
{
    return EncodeAdpcmWav(Tone(frames, channels, rate), channels, rate);
}

std::string EncodeAdpcmWav(const std::vector<int16_t>& pcm, int channels, int rate)
{
    const auto frames = static_cast<sf_count_t>(pcm.size() / size_t(channels));
    MemoryFile file;
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    // libsndfile writes through the callbacks into file.bytes, which are returned only after
    // sf_close completes the file.
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_short(sf, pcm.data(), frames);
    sf_close(sf);
    return file.bytes;
}

int64_t SfFrames(const std::string& bytes)
{
    MemoryFile file;
    file.bytes = bytes;
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    // Opening for reading fills info.frames from the header, so no samples need decoding.
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf)
        return -1;
    sf_close(sf);
    return info.frames;
}

std::string MakePcmWav(const std::vector<int16_t>& samples, int channels, int rate)
{
    auto u16 = [](std::string& out, uint32_t v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    auto u32 = [&u16](std::string& out, uint32_t v) {
        u16(out, v & 0xFFFF);
        u16(out, v >> 16);
    };
    // There are two bytes per sample, and the RIFF size excludes the first 8 of the 44 header
    // bytes: 1000 stereo frames give data 4000 and RIFF size 4036.
    const uint32_t data = uint32_t(samples.size() * 2);
    // align is the number of bytes per frame, 4 for stereo, so at 22050 Hz the byte rate is 88200.
    const uint32_t align = uint32_t(2 * channels);
    std::string out = "RIFF";
    u32(out, 36 + data);
    out += "WAVEfmt ";
    u32(out, 16);
    // Format tag 1 is integer PCM, followed by 16 bits per sample.
    u16(out, 1);
    u16(out, uint32_t(channels));
    u32(out, uint32_t(rate));
    u32(out, align * uint32_t(rate));
    u16(out, align);
    u16(out, 16);
    out += "data";
    u32(out, data);
    // Each sample is written little-endian as its two's-complement bit pattern.
    for (int16_t s : samples)
        u16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace wavegen
