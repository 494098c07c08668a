/*
 * Checks OggDecoder_t over Ogg files built in memory by MakeOgg: the reported format and size,
 * reads in pieces, rewinding, whole-second durations and the refusal of bytes that are not Ogg.
 * The last test drives the storage callbacks OggStorageSeek, OggStorageTell and OggStorageRead
 * directly on a memory StorageFile_t, checking both the results they return and where the handle
 * is left.
 */
#include "DecoderChecks.h"
#include "SoundFiles.h"

#include "sound/OggDecoder.h"
#include "sound/SoundError.h"
#include "storage/StorageFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sndtest;

namespace {

// 1.2 s of stereo at 22050 Hz, made once.
const std::string& StereoOgg()
{
    // The function-local static encodes the file once for every test that uses it: 26460 frames /
    // 22050 Hz = 1.2 s.
    static const std::string file = MakeOgg(26460, 2, 22050);
    return file;
}

} // namespace

TEST(OggDecoderTest, FormatSizeAndFullRead)
{
    OggDecoder_t d;
    d.OpenMemory(StereoOgg().data(), uint32_t(StereoOgg().size()));
    // 88200 = 22050 × 4, because a stereo 16-bit frame takes 2 × 2 = 4 bytes, which is also the
    // block align.
    EXPECT_TRUE(SameFormat(d.format, WAVEFORMATEX{1, 2, 22050, 88200, 4, 16, 18}));

    EXPECT_EQ(d.GetSize(), 26460u * 4);
    // 1001 is not a multiple of the 4-byte frame, yet the bytes read must still add up to exactly
    // GetSize().
    const std::string all = ReadToEnd(d, 1001);
    EXPECT_EQ(all.size(), d.GetSize());
    // 1.2 s reports 1000 ms because the duration is cut to whole seconds.
    EXPECT_EQ(d.GetDurationMs(), 1000u);
}

TEST(OggDecoderTest, RequestsUnderOneFrameReadNothing)
{
    OggDecoder_t d;
    d.OpenMemory(StereoOgg().data(), uint32_t(StereoOgg().size()));
    char buf[8];
    uint32_t n = 99;
    // 3 bytes are less than one 4-byte stereo frame, so nothing is read, and the 99 set beforehand
    // must be overwritten with 0.
    d.Read(buf, 3, &n);
    EXPECT_EQ(n, 0u);
    // 7 bytes hold one whole frame: 4 bytes are read and the spare 3 are left unused.
    d.Read(buf, 7, &n);
    EXPECT_EQ(n, 4u);
}

TEST(OggDecoderTest, RewindRepeatsTheFirstSamples)
{
    OggDecoder_t d;
    d.OpenMemory(StereoOgg().data(), uint32_t(StereoOgg().size()));
    std::vector<char> first(4000), again(4000);
    uint32_t n = 0;
    d.Read(first.data(), 4000, &n);
    ASSERT_EQ(n, 4000u);
    // Draining first makes the Rewind start from the end of the stream rather than from the
    // middle.
    ReadToEnd(d);
    d.Rewind();
    d.Read(again.data(), 4000, &n);
    ASSERT_EQ(n, 4000u);
    EXPECT_EQ(first, again);
}

TEST(OggDecoderTest, DurationIsTruncatedToWholeSeconds)
{
    // 22050 × 29 / 10 = 63945 frames, which is 2.9 s, reported as 2000 ms.
    const std::string file = MakeOgg(22050 * 29 / 10, 1, 22050); // 2.9 s
    OggDecoder_t d;
    d.OpenMemory(file.data(), uint32_t(file.size()));
    EXPECT_EQ(d.GetDurationMs(), 2000u);
    EXPECT_TRUE(SameFormat(d.format, Pcm16Format(1, 22050)));
}

TEST(OggDecoderTest, WhatIsNotOggIsRefused)
{
    const std::string notOgg = PcmWav(Tone(1000, 2, 22050), 2, 22050);
    // Three refusals: a whole PCM WAV, the first 40 bytes of a valid Ogg, and no bytes at all.
    for (const std::string& bytes : {notOgg, StereoOgg().substr(0, 40), std::string()}) {
        OggDecoder_t d;
        try {
            d.OpenMemory(bytes.data(), uint32_t(bytes.size()));
            ADD_FAILURE() << "opened " << bytes.size() << " bytes";
        } catch (const errSnd_e& e) {
            EXPECT_EQ(e.GetCode(), BadFileFormatErr);
        }
        // After a refused open the decoder still answers: size and duration are 0, a read gives 0
        // bytes and Rewind does not throw.
        EXPECT_EQ(d.GetSize(), 0u);
        EXPECT_EQ(d.GetDurationMs(), 0u);
        char buf[16];
        uint32_t n = 99;
        d.Read(buf, 16, &n);
        EXPECT_EQ(n, 0u);
        d.Rewind();
    }
}

// The seek callback tells the library the truth: a memory handle sent past its end lands on 0,
// which is a failure, and offsets a 32-bit handle cannot take are refused.
TEST(OggDecoderTest, SeekCallbackReportsWhereTheHandleGot)
{
    const std::string bytes(100, 'x');
    StorageFile_t* file = StorageFile_t::CreateInMemory(bytes.data(), 100, false);
    const struct
    {
        int64_t offset;
        int whence;
        int result;
        uint32_t position;
    } cases[] = {
        {40, 0, 0, 40},  {10, 1, 0, 50},   {-5, 2, 0, 95},          {0, 2, 0, 100},
        {101, 0, -1, 0}, {-1, 0, -1, 0},   {int64_t(1) << 32, 0, -1, 0},
        {5, 3, -1, 0},   {-200, 1, -1, 0},
    };
    for (const auto& c : cases) {
        // Each case starts at 0, and whence-1 cases start from 40: {10,1} reaches 50, while
        // {-200,1} would reach -160 and is refused.
        file->Seek(0, 0, nullptr);
        if (c.whence == 1)
            file->Seek(0, 40, nullptr);
        EXPECT_EQ(OggStorageSeek(file, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        if (c.result == 0) {
            EXPECT_EQ(OggStorageTell(file), long(c.position));
        }
    }
    char buf[8];
    file->Seek(0, 96, nullptr);
    // From 96 only 4 bytes remain, which is one whole item of 3 bytes.
    EXPECT_EQ(OggStorageRead(buf, 3, 2, file), 1u); // 4 bytes left: one whole item of 3
    EXPECT_EQ(OggStorageRead(buf, 0, 2, file), 0u);
    file->Close();
    delete file;
}
