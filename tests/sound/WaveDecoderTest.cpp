/*
 * Checks the wave decoder against files built in memory with Chunk, FmtBody and Riff. It covers
 * which chunk layouts open and where their data starts, what the format record holds, how reads
 * stop at the data chunk's end, and how unopened or closed decoders behave. It also checks
 * durations and PCM blobs whose header claims more bytes than follow it. The layout cases also
 * pass each file through ParseWaveFile on an in-memory storage file, to compare the data start
 * that parser reports.
 */
#include "DecoderChecks.h"
#include "SoundFiles.h"

#include "sound/ParseWaveFile.h"
#include "sound/PcmBlob.h"
#include "sound/SoundError.h"
#include "sound/WaveDecoder.h"
#include "storage/StorageFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace sndtest;

namespace {

// Opens the bytes and returns the code an errSnd_e carries, or nullopt when the open succeeds, so
// each case compares a code instead of catching on its own.
std::optional<int> OpenCode(WaveDecoder_t& d, const std::string& bytes)
{
    try {
        d.OpenMemory(bytes.data(), uint32_t(bytes.size()));
    } catch (const errSnd_e& e) {
        return e.GetCode();
    }
    return std::nullopt;
}

const std::string kSamples = "ABCDEFGHIJKLMNOP"; // 4 stereo 16-bit frames

} // namespace

// The chunk layouts the parser accepts, and those it refuses (the decoder's open gives code 6).
TEST(WaveDecoderTest, ChunkLayouts)
{
    const std::string fmt16 = Chunk("fmt ", FmtBody(1, 2, 22050, 16));
    const std::string data = Chunk("data", kSamples);
    const struct
    {
        const char* name;
        std::string file;
        bool ok;
        // Offset of the first sample byte. The RIFF header takes 12 bytes and each chunk header 8,
        // so a 16-byte fmt then data gives 12 + 24 + 8 = 44, and data first gives 12 + 8 = 20. The
        // 7-byte LIST is padded to 8, giving 12 + 16 + 24 + 8 = 60, and a second fmt adds 24 to
        // 44, giving 68.
        uint32_t dataStart;
    } cases[] = {
        {"format then data", Riff(fmt16 + data), true, 44},
        {"data before fmt", Riff(data + fmt16), true, 20},
        {"odd chunk skipped by 8", Riff(Chunk("LIST", "1234567") + fmt16 + data), true, 60},
        {"second fmt skipped", Riff(fmt16 + Chunk("fmt ", FmtBody(1, 1, 8000, 8)) + data), true, 68},
        {"a second data chunk is not read", Riff(fmt16 + data + Chunk("data", "zz")), true, 44},
        {"fmt of 12 bytes", Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16, 12)) + data), false, 0},
        {"not RIFF", "RIFX" + Riff(fmt16 + data).substr(4), false, 0},
        {"not WAVE", Riff(fmt16 + data).replace(8, 4, "AVI "), false, 0},
        {"ends inside a chunk header", Riff(fmt16 + "da"), false, 0},
        {"ends inside a size", Riff(fmt16 + "data" + "\x10\x00"), false, 0},
        {"no data chunk", Riff(fmt16 + Chunk("LIST", "abcd")), false, 0},
        {"no fmt chunk", Riff(data), false, 0},
        {"empty", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveDecoder_t d;
        std::optional<int> code = OpenCode(d, c.file);
        if (!c.ok) {
            EXPECT_EQ(code, BadFileFormatErr);
            continue;
        }
        ASSERT_FALSE(code);
        // Only the first data chunk counts, so the size is the 16 sample bytes even when a second
        // data chunk follows.
        EXPECT_EQ(d.GetSize(), kSamples.size());
        EXPECT_EQ(d.format.nChannels, 2);
        EXPECT_EQ(d.format.nSamplesPerSec, 22050u);
        // The first read after a rewind starts at the data, wherever the walk ended.
        d.Rewind();
        // Reading through the data shows the decoder kept the data's offset: when data comes
        // before fmt, the walk ends past the fmt chunk.
        EXPECT_EQ(ReadToEnd(d, 3), kSamples);

        // The same bytes go through the storage-level parser, which reports the data start as a
        // number. The file made here is deleted below.
        StorageFile_t* file = StorageFile_t::CreateInMemory(c.file.data(), uint32_t(c.file.size()), false);
        WAVEFORMATEX f;
        uint32_t size = 0, start = 0;
        EXPECT_TRUE(ParseWaveFile(file, &f, &size, &start));
        EXPECT_EQ(start, c.dataStart);
        delete file;
    }
}

// The format record: cbSize 18 for PCM, the fields a 14-byte chunk lacks stay 0, a long chunk
// is read in part and skipped.
TEST(WaveDecoderTest, FormatRecord)
{
    const std::string data = Chunk("data", kSamples);
    struct
    {
        const char* name;
        std::string fmt;
        uint16_t tag, bits, cbSize;
    } cases[] = {
        {"PCM, 16 bytes", FmtBody(1, 2, 22050, 16, 16), 1, 16, 18},
        {"PCM, 14 bytes", FmtBody(1, 2, 22050, 16, 14), 1, 0, 18},
        {"other tag kept as it is, 18 bytes", FmtBody(3, 2, 22050, 16, 18), 3, 16, 0},
        {"40 bytes: read in part, the rest skipped", FmtBody(0xFFFE, 2, 22050, 16, 40), 0xFFFE, 16, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveDecoder_t d;
        // The odd-sized LIST chunk between fmt and data means the data chunk is found only when
        // the walk steps over fmt by its declared size, whatever part of it was read.
        std::string file = Riff(Chunk("fmt ", c.fmt) + Chunk("LIST", "x") + data);
        ASSERT_FALSE(OpenCode(d, file));
        EXPECT_EQ(d.format.wFormatTag, c.tag);
        EXPECT_EQ(d.format.wBitsPerSample, c.bits);
        EXPECT_EQ(d.format.cbSize, c.cbSize);
        // 88200 is 22050 × 2 channels × 2 bytes. It holds even for the 14-byte chunk whose bits
        // stay 0, so the value is not derived from wBitsPerSample.
        EXPECT_EQ(d.format.nAvgBytesPerSec, 88200u);
        d.Rewind();
        EXPECT_EQ(ReadToEnd(d), kSamples);
    }
}

TEST(WaveDecoderTest, ReadsStopAtTheEndOfTheDataChunk)
{
    const std::string file = Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", kSamples) +
                                  Chunk("LIST", "trailing chunk"));
    WaveDecoder_t d;
    d.OpenMemory(file.data(), uint32_t(file.size()));
    d.Rewind();
    char buf[64];
    uint32_t n = 99;
    d.Read(buf, 10, &n);
    EXPECT_EQ(n, 10u);
    d.Read(buf, 64, &n);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(std::string(buf, 6), kSamples.substr(10));
    // At the end a read returns 0 rather than throwing, and a null count pointer is accepted.
    d.Read(buf, 64, &n);
    EXPECT_EQ(n, 0u);
    d.Read(buf, 64, nullptr);
}

TEST(WaveDecoderTest, WithoutAFileReadsAndRewindsAreRefused)
{
    WaveDecoder_t d;
    char buf[4];
    EXPECT_THROW(d.Read(buf, 4, nullptr), errSnd_e);
    // An unopened decoder ignores Rewind, while a closed one throws BadInitErr from it, as checked
    // below.
    d.Rewind(); // never opened: nothing to do

    const std::string file = PcmWav(Tone(100, 1, 8000), 1, 8000);
    d.OpenMemory(file.data(), uint32_t(file.size()));
    d.Close();
    try {
        d.Rewind();
        ADD_FAILURE() << "a closed decoder rewound";
    } catch (const errSnd_e& e) {
        EXPECT_EQ(e.GetCode(), BadInitErr);
    }
}

TEST(WaveDecoderTest, Durations)
{
    const std::string quarter(44100, '\0');
    const std::string file = Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", quarter));
    WaveDecoder_t d;
    d.OpenMemory(file.data(), uint32_t(file.size()));
    // 44100 bytes at 88200 bytes per second (22050 × 2 × 2) make 500 ms. The blob's 88200 bytes
    // make 1000 ms.
    EXPECT_EQ(d.GetDurationMs(), 500u);

    std::string blob(PCM_BLOB_HEADER_BYTES + 88200, '\0');
    WritePcmBlobHeader(reinterpret_cast<uint8_t*>(blob.data()), 2, 22050, 88200);
    WaveDecoder_t b;
    b.OpenPcmBlob(blob.data(), uint32_t(blob.size()));
    EXPECT_EQ(b.GetSize(), 88200u);
    EXPECT_EQ(b.GetDurationMs(), 1000u);
    EXPECT_TRUE(SameFormat(b.format, Pcm16Format(2, 22050)));

    // No byte rate: no duration rather than a division by zero.
    const std::string silent = Riff(Chunk("fmt ", FmtBody(1, 0, 0, 16)) + Chunk("data", quarter));
    WaveDecoder_t z;
    z.OpenMemory(silent.data(), uint32_t(silent.size()));
    EXPECT_EQ(z.GetDurationMs(), 0u);
}

// A blob's header is not trusted: a short blob is empty and a long length is cut to what is there.
TEST(WaveDecoderTest, PcmBlobBounds)
{
    std::string blob(PCM_BLOB_HEADER_BYTES + 8, '\x11');
    WritePcmBlobHeader(reinterpret_cast<uint8_t*>(blob.data()), 2, 22050, 4000000000u);
    WaveDecoder_t d;
    d.OpenPcmBlob(blob.data(), uint32_t(blob.size()));
    // The header claims 4000000000 bytes but only 8 follow it, so the size is cut to 8 and the
    // read yields exactly those 8 bytes of 0x11.
    EXPECT_EQ(d.GetSize(), 8u);
    d.Rewind();
    EXPECT_EQ(ReadToEnd(d), std::string(8, '\x11'));

    // The same buffer is opened with each of these lengths. Each opens without throwing, as an
    // empty decoder whose read returns nothing.
    for (uint32_t size : {0u, 10u, 21u}) {
        WaveDecoder_t s;
        s.OpenPcmBlob(blob.data(), size);
        EXPECT_EQ(s.GetSize(), 0u) << size;
        s.Rewind();
        EXPECT_EQ(ReadToEnd(s), "") << size;
    }
}
