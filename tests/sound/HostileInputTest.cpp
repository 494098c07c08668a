// Damaged and crafted waves: every one opens or is refused, reads to its end and lets go of what
// it holds. The sanitizer build runs the same tests for memory faults and leaks.
#include "SoundFiles.h"
#include "SoundStorageFixture.h"

#include "sound/AdpcmBlob.h"
#include "sound/OggDecoder.h"
#include "sound/SfStorageIo.h"
#include "sound/SoundDescr.h"
#include "sound/SoundError.h"
#include "sound/WaveDecoder.h"
#include "storage/Storage.h"
#include "storage/StorageFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace sndtest;

namespace {

struct Outcome
{
    bool opened = false;
    uint32_t size = 0;
    uint64_t delivered = 0;
};

// Opens the bytes with the decoder and reads until it gives nothing. A decoder that keeps giving
// beyond any sensible bound fails the test instead of hanging it.
Outcome Drain(SoundDecoder_t& d, const std::string& bytes)
{
    Outcome o;
    try {
        d.OpenMemory(bytes.data(), uint32_t(bytes.size()));
    } catch (const errSnd_e& e) {
        EXPECT_EQ(e.GetCode(), BadFileFormatErr);
        return o;
    }
    o.opened = true;
    o.size = d.GetSize();
    d.Rewind();
    std::vector<char> buf(8192);
    for (int reads = 0;; ++reads) {
        if (reads > 20000) {
            ADD_FAILURE() << "a decoder never ends";
            break;
        }
        uint32_t n = 0;
        d.Read(buf.data(), uint32_t(buf.size()), &n);
        if (n == 0)
            break;
        o.delivered += n;
    }
    return o;
}

const std::string kData = "0123456789abcdef";

std::string Fmt()
{
    return Chunk("fmt ", FmtBody(1, 2, 22050, 16));
}

// Where the descriptor of an open file of that path is, or -1.
int DescriptorOf(const std::filesystem::path& path)
{
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) == path)
            return std::stoi(e.path().filename().string());
    }
    return -1;
}

} // namespace

TEST(HostileInputTest, CraftedWaves)
{
    const struct
    {
        const char* name;
        std::string file;
        bool opens;
        uint32_t size;
    } cases[] = {
        {"40-byte fmt", Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16, 40)) + Chunk("data", kData)), true, 16},
        {"fmt claiming 4 GiB after the data", Riff(Chunk("data", kData) + Chunk("fmt ", FmtBody(1, 2, 22050, 16, 18), 0xFFFFFFFF)), true, 16},
        {"fmt claiming 4 GiB before the data", Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16, 18), 0xFFFFFFFF) + Chunk("data", kData)), false, 0},
        {"huge chunk before fmt", Riff(Chunk("LIST", "abcd", 0xFFFFFFF0) + Fmt() + Chunk("data", kData)), false, 0},
        {"\"negative\" chunk size", Riff(Fmt() + Chunk("LIST", "abcd", 0xFFFFFFF8) + Chunk("data", kData)), false, 0},
        {"chunk size pointing back at itself", Riff(Fmt() + Chunk("JUNK", "", 0xFFFFFFFE)), false, 0},
        {"wrong RIFF size, oversized last chunk", Riff(Fmt() + Chunk("JUNK", "xy", 5000), 0x7FFFFFFF), false, 0},
        {"data past the end", Riff(Fmt() + Chunk("data", kData, 1000000)), true, 16},
        {"data claiming 4 GiB", Riff(Fmt() + Chunk("data", kData, 0xFFFFFFFF)), true, 16},
        {"data first, truncated", Riff(Chunk("data", kData, 1000)), false, 0},
        {"odd data without its pad", Riff(Fmt() + Chunk("data", "abc", -1, false)), true, 3},
        {"only a header", "RIFF\x04\x00\x00\x00WAVE", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveDecoder_t w;
        const Outcome o = Drain(w, c.file);
        EXPECT_EQ(o.opened, c.opens);
        EXPECT_EQ(o.size, c.size);
        EXPECT_EQ(o.delivered, o.size);
        OggDecoder_t ogg;
        EXPECT_FALSE(Drain(ogg, c.file).opened);
    }
}

TEST(HostileInputTest, BrokenOggFiles)
{
    const std::string ogg = MakeOgg(66150, 1, 22050);
    const size_t full = 66150 * 2;
    std::string pages = ogg;
    for (size_t i = ogg.size() / 2; i < ogg.size(); i += 97)
        pages[i] ^= 0x55; // damaged audio pages: holes, not an endless stream
    std::string magicOnly = ogg.substr(0, 4) + std::string(200, '\0');

    const struct
    {
        const char* name;
        std::string file;
        bool opens;
    } cases[] = {
        {"cut in the headers", ogg.substr(0, 100), false},
        {"cut in the audio", ogg.substr(0, ogg.size() * 2 / 3), true},
        {"damaged audio pages", pages, true},
        {"a page magic and zeros", magicOnly, false},
        {"two streams chained", ogg + MakeOgg(4410, 2, 44100), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OggDecoder_t d;
        const Outcome o = Drain(d, c.file);
        EXPECT_EQ(o.opened, c.opens);
        if (o.opened) {
            EXPECT_LE(o.delivered, 4 * full);
        }
        WaveDecoder_t w;
        EXPECT_FALSE(Drain(w, c.file).opened);
    }
}

// MS-ADPCM packs at least four bits a sample: a header asking for more samples than the file can
// hold gets no data rather than a huge block.
TEST(HostileInputTest, AdpcmLengthFromTheHeader)
{
    const struct
    {
        int64_t channels, frames;
        uint32_t fileBytes;
        bool ok;
        uint32_t length;
    } cases[] = {
        {2, 1000, 1000, true, 4000},
        {1, 2000, 1000, true, 4000},
        {2, 1001, 1000, false, 0},
        {2, int64_t(1) << 40, 1000, false, 0},
        {2, INT64_MAX, UINT32_MAX, false, 0},
        {2, int64_t(1) << 31, UINT32_MAX, false, 0}, // 8 GiB of samples: over a 32-bit size
        {0, 100, 1000, false, 0},
        {-2, 100, 1000, false, 0},
        {2, -1, 1000, false, 0},
        {2, 0, 1000, true, 0},
    };
    for (const auto& c : cases) {
        uint32_t length = 99;
        EXPECT_EQ(AdpcmPcmLength(c.channels, c.frames, c.fileBytes, &length), c.ok) << c.channels << " " << c.frames;
        EXPECT_EQ(length, c.length);
    }
}

TEST(HostileInputTest, AdpcmFilesWithLyingHeaders)
{
    const std::string honest = MakeAdpcmWav(5000, 2, 22050);
    const size_t data = honest.find("data");
    const size_t fact = honest.find("fact");
    ASSERT_NE(data, std::string::npos);
    auto withU32 = [&honest](size_t at, uint32_t v) {
        std::string s = honest;
        s.replace(at, 4, U32(v));
        return s;
    };
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        {"honest", honest},
        {"data claiming 4 GiB", withU32(data + 4, 0xFFFFFFF0)},
        {"fact claiming 4 G frames", fact == std::string::npos ? honest : withU32(fact + 8, 0xFFFFFFF0)},
        {"RIFF size claiming 4 GiB", withU32(4, 0xFFFFFFFF)},
        {"block align 65535", withU32(32, 0x07F4FFFF)},
        {"255 channels", withU32(22, 0x56220000 | 255)},
        {"truncated", honest.substr(0, honest.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t size = 0;
        auto blob = DecodeAdpcmToPcmBlob(reinterpret_cast<const uint8_t*>(c.file.data()), uint32_t(c.file.size()), &size);
        if (!blob) {
            EXPECT_EQ(size, 0u);
            continue;
        }
        EXPECT_LE(size, 22 + 4 * c.file.size());
        WaveDecoder_t w;
        w.OpenPcmBlob(blob.get(), size);
        EXPECT_EQ(w.GetSize(), size - 22);
    }
}

TEST(HostileInputTest, SfStorageIo)
{
    const std::string bytes = "0123456789";
    std::unique_ptr<StorageFile_t> file(StorageFile_t::CreateInMemory(bytes.data(), 10, false));
    char buf[16] = {};
    EXPECT_EQ(SfStorageSeek(3, 0, file.get()), 3);
    EXPECT_EQ(SfStorageRead(buf, 2, 5, file.get()), 3); // 7 bytes left: 7 read, 3 whole items
    EXPECT_EQ(std::string(buf, 7), "3456789");
    EXPECT_EQ(SfStorageSeek(4, 3, file.get()), 4); // an unknown whence seeks from the start
    EXPECT_EQ(SfStorageTell(file.get()), 4);
    EXPECT_EQ(SfStorageSeek(int64_t(1) << 32, 0, file.get()), -1);
    EXPECT_EQ(SfStorageRead(buf, 0, 5, file.get()), 0);
    EXPECT_EQ(SfStorageRead(buf, 4, -1, file.get()), 0);
    EXPECT_EQ(SfStorageLength(file.get()), 10);
    SfStorageClose(file.get());
}

// A fixed-seed run of truncations and byte flips of a valid WAV, Ogg and MS-ADPCM file through
// open and a full read, and through the wave loading of a description.
TEST(HostileInputTest, MutatedFiles)
{
    const std::string seeds[] = {
        PcmWav(Tone(2000, 2, 22050), 2, 22050),
        MakeOgg(4000, 1, 11025),
        MakeAdpcmWav(3000, 1, 22050),
    };
    std::mt19937 random(20261212);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = seeds[i % 3];
        if (random() % 3 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            const int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips; ++f) {
                // Headers are where parsers go wrong: half the flips land in the first 64 bytes.
                const size_t at = random() % 2 ? random() % std::min<size_t>(64, bytes.size()) : random() % bytes.size();
                bytes[at] = static_cast<char>(random());
            }
        }
        SCOPED_TRACE(i);
        WaveDecoder_t w;
        const Outcome wo = Drain(w, bytes);
        EXPECT_EQ(wo.delivered, wo.size);
        OggDecoder_t o;
        Drain(o, bytes);

        SoundDescr_t d;
        std::unique_ptr<StorageFile_t> file(StorageFile_t::CreateInMemory(bytes.data(), uint32_t(bytes.size()), false));
        d.LoadData(file.get());
        if (d.IsDecoded() && d.GetData()) {
            ASSERT_GE(d.GetDataSize(), 22u);
            WaveDecoder_t b;
            b.OpenPcmBlob(d.GetData(), d.GetDataSize());
            EXPECT_EQ(b.GetSize(), d.GetDataSize() - 22);
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

using HostileStorageTest = SoundStorageFixture;

TEST_F(HostileStorageTest, ACorruptWaveOpenedAHundredTimesLeavesNoDescriptor)
{
    WriteWave("bad.wav", Riff(Fmt() + Chunk("LIST", "abcd", 0xFFFFFFF8)));
    const size_t before = OpenDescriptorCount();
    for (int i = 0; i < 100; ++i) {
        WaveDecoder_t w;
        EXPECT_THROW(w.Open(m_Waves->OpenFile("bad.wav", 0)), errSnd_e);
        OggDecoder_t o;
        EXPECT_THROW(o.Open(m_Waves->OpenFile("bad.wav", 0)), errSnd_e);
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// A storage error inside a library callback never unwinds through the library.
TEST_F(HostileStorageTest, StorageErrorsInsideTheLibraries)
{
    const std::string ogg = MakeOgg(22050, 1, 22050);
    WriteWave("tone.ogg", ogg);

    // A file opened for writing fails every read with a storage error.
    StorageFile_t* writing = m_Waves->OpenFile("scratch.ogg", 1);
    char buf[8];
    EXPECT_EQ(OggStorageRead(buf, 1, 8, writing), 0u);
    EXPECT_EQ(SfStorageRead(buf, 1, 8, writing), 0);
    OggDecoder_t refused;
    EXPECT_THROW(refused.Open(writing), errSnd_e); // and the decoder closed it

    // Reads that start failing in the middle of a stream end it instead of being retried for ever.
    OggDecoder_t d;
    d.Open(m_Waves->OpenFile("tone.ogg", 0));
    std::vector<char> first(4096);
    ASSERT_EQ(d.ReadFrames(2048, first.data()), 2048);
    const int fd = DescriptorOf(m_Base / "Sound" / "tone.ogg");
    ASSERT_GE(fd, 0);
    const int dir = open(m_Base.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(dup2(dir, fd), fd); // reading a directory fails: every read from now on is an error
    close(dir);
    std::vector<char> rest(ogg.size() * 8);
    const int more = d.ReadFrames(int(rest.size() / 2), rest.data());
    EXPECT_LT(more, 22050 - 2048);
}

// A stream the library cannot seek in still plays; its size and duration are unknown (0), not the
// library's error codes taken as huge lengths.
TEST_F(HostileStorageTest, AnUnseekableOggStream)
{
    const std::string ogg = MakeOgg(22050, 1, 22050);
    ASSERT_LT(ogg.size(), 60000u); // fits a pipe's buffer
    WriteWave("pipe.ogg", "placeholder");
    StorageFile_t* file = m_Waves->OpenFile("pipe.ogg", 0);
    const int fd = DescriptorOf(m_Base / "Sound" / "pipe.ogg");
    ASSERT_GE(fd, 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], ogg.data(), ogg.size()), ssize_t(ogg.size()));
    close(ends[1]);
    ASSERT_EQ(dup2(ends[0], fd), fd); // the file now reads the pipe, which cannot seek
    close(ends[0]);

    OggDecoder_t d;
    d.Open(file);
    EXPECT_EQ(d.GetSize(), 0u);
    EXPECT_EQ(d.GetDurationMs(), 0u);
    std::vector<char> buf(22050 * 4);
    uint32_t n = 0, total = 0;
    do {
        d.Read(buf.data(), uint32_t(buf.size()), &n);
        total += n;
    } while (n);
    EXPECT_EQ(total, 22050u * 2);
}
