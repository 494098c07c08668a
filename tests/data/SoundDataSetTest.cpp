// The staged sound data set: every name of the sound id table has a valid description, named exactly as
// the game asks for it, whose wave is there and decodes to audible samples; positioned sounds are mono
// and reach the listener at the distances the game plays them from.
#include "elements/SoundIds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/DirectSound.h"
#include "sound/OggDecoder.h"
#include "sound/SoundDescr.h"
#include "sound/SoundDescrManager.h"
#include "sound/SoundInterface.h"
#include "sound/SoundStorages.h"
#include "sound/WaveDecoder.h"
#include "storage/Storage.h"
#include "storage/StorageManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kCameraZ = -373.205078125f;

// Where the game plays a sound of that name from: the alarm and the held sounds on the board plane, the
// others 100 units in front of the listener at the camera.
Math::Vector3_t GamePosition(const std::string& name)
{
    if (name == "speedup (levelup)" || name == "Sound 1" || name == "watch activated")
        return {-25.0f, 60.0f, 0.0f};
    return {-40.0f, 20.0f, kCameraZ + 100.0f};
}

double Rms(const std::vector<int16_t>& s)
{
    double sum = 0.0;
    for (int16_t v : s)
        sum += double(v) * double(v);
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// The distinct description names the game plays: the table's file names without their extension.
std::set<std::string> GameSoundNames()
{
    std::set<std::string> names;
    for (const char* file : g_SoundIdFiles) {
        const std::string name(file);
        names.insert(name.substr(0, name.size() - 4));
    }
    return names;
}

std::unique_ptr<SoundDecoder_t> Decoder(int format)
{
    if (format == SoundFormatOgg)
        return std::make_unique<OggDecoder_t>();
    return std::make_unique<WaveDecoder_t>();
}

// Decodes the whole wave: its peak sample (16-bit) and its channel count.
struct Decoded_t
{
    int channels = 0;
    uint32_t rate = 0;
    uint32_t bytes = 0;
    int peak = 0;
};

Decoded_t DecodeAll(SoundDecoder_t& decoder)
{
    Decoded_t d;
    d.channels = decoder.format.nChannels;
    d.rate = decoder.format.nSamplesPerSec;
    std::vector<int16_t> chunk(4096);
    for (;;) {
        uint32_t got = 0;
        decoder.Read(chunk.data(), uint32_t(chunk.size() * 2), &got);
        if (got == 0)
            break;
        d.bytes += got;
        for (uint32_t i = 0; i < got / 2; ++i)
            d.peak = std::max(d.peak, std::abs(int(chunk[i])));
    }
    return d;
}

// The gain of a 3D sound at a distance, as inverse distance clamped to the description's range.
float GainAt(const SoundDescr_t& d, float distance)
{
    const DS3DBUFFER& p = d.GetParams()->ds3d;
    const float clamped = std::min(std::max(distance, p.flMinDistance), p.flMaxDistance);
    return p.flMinDistance / clamped;
}

class SoundDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        descrs = OpenStorage(VELMORA_STAGE_DIR "/SoundDescr", false);
        waves = OpenStorage(VELMORA_STAGE_DIR "/Sound", false);
        ASSERT_NE(descrs, nullptr);
        ASSERT_NE(waves, nullptr);
        SoundSetDescrStorage(descrs);
        SoundSetWaveStorage(waves);
        registry.Load();
    }
    void TearDown() override
    {
        registry.DeleteAll();
        SoundSetDescrStorage(nullptr);
        SoundSetWaveStorage(nullptr);
        if (descrs)
            descrs->Release();
        if (waves)
            waves->Release();
    }

    Storage_t* descrs = nullptr;
    Storage_t* waves = nullptr;
    SoundDescrManager_t registry;
};

} // namespace

TEST_F(SoundDataSet, EveryGameSoundHasADescriptionNamedExactlyAsAsked)
{
    const std::set<std::string> names = GameSoundNames();
    EXPECT_EQ(names.size(), 21u);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/data/SoundDescr"))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, names);
    EXPECT_EQ(registry.GetCount(), names.size());
}

TEST_F(SoundDataSet, EveryWaveLoadsAndSounds)
{
    int pcm = 0, adpcm = 0, ogg = 0, streamed = 0;
    for (const std::string& name : GameSoundNames()) {
        SCOPED_TRACE(name);
        SoundDescr_t* d = registry.Find(name.c_str());
        ASSERT_NE(d, nullptr);
        // Never Dialog: that group's storage is never set, so its waves never load.
        const int group = d->GetGroup();
        EXPECT_TRUE(group == SoundGroupEffect || group == SoundGroupInterf || group == SoundGroupWorldStatic);
        // A sound nobody stops is deleted when it ends.
        if (!d->IsLoop()) {
            EXPECT_TRUE(d->IsDelAfterPlay());
        }
        ASSERT_NE(d->GetWaveName(), nullptr);

        std::unique_ptr<SoundDecoder_t> decoder;
        if (d->IsStreamed()) {
            ++streamed;
            const std::string file = std::string(d->GetWaveName()) + ".ogg";
            ASSERT_TRUE(waves->TestFilePresent(file));
            decoder = Decoder(SoundFormatOgg);
            decoder->Open(waves->OpenFile(file, 0));
        } else {
            if (!d->GetData())
                d->LoadWave();
            ASSERT_NE(d->GetData(), nullptr);
            decoder = Decoder(d->GetFormat());
            if (d->IsDecoded()) {
                ++adpcm;
                decoder->OpenPcmBlob(d->GetData(), d->GetDataSize());
            } else {
                (d->GetFormat() == SoundFormatOgg ? ogg : pcm)++;
                decoder->OpenMemory(d->GetData(), d->GetDataSize());
            }
        }
        const Decoded_t wave = DecodeAll(*decoder);
        EXPECT_EQ(wave.rate, 22050u);
        EXPECT_GT(wave.bytes, 1000u);
        EXPECT_GT(wave.peak, 8000);
        EXPECT_TRUE(DsIsValidBufferFormat(decoder->format, wave.bytes));
        if (d->Is3D()) {
            EXPECT_EQ(wave.channels, 1) << "only a mono sound is placed in 3D";
        }
    }
    // The game's data runs every decoder path.
    EXPECT_GE(pcm, 1);
    EXPECT_GE(adpcm, 1);
    EXPECT_GE(ogg, 1);
    EXPECT_GE(streamed, 1);
}

TEST_F(SoundDataSet, PositionedSoundsReachTheListener)
{
    for (const std::string& name : GameSoundNames()) {
        SCOPED_TRACE(name);
        const SoundDescr_t* d = registry.Find(name.c_str());
        ASSERT_NE(d, nullptr);
        if (!d->Is3D())
            continue;
        if (name == "speedup (levelup)") {
            // The alarm starts faint on the board and swells to full volume as it is moved to the camera.
            EXPECT_TRUE(d->IsLoop());
            EXPECT_LT(GainAt(*d, -kCameraZ), 0.2f);
            EXPECT_LT(GainAt(*d, -kCameraZ * 0.35f), 0.5f);   // the countdown's start, volume 65
            EXPECT_EQ(GainAt(*d, 0.0f), 1.0f);
        } else if (name == "Sound 1" || name == "watch activated") {
            // Held on the board plane, as far as a corner of the board.
            EXPECT_EQ(GainAt(*d, std::hypot(133.4f, 100.0f, kCameraZ)), 1.0f);
        } else {
            // 100 units in front of the listener, off to a side by up to 1.5 times the board's half width.
            EXPECT_EQ(GainAt(*d, std::hypot(100.0f, 100.0f, 100.0f)), 1.0f);
        }
    }
}

// The engine started on the loopback device over the staged data, the listener at the camera as the game
// places it.
class SoundDataHeard : public SoundDataSet
{
protected:
    static constexpr int kOutRate = 44100;

    void SetUp() override
    {
        registry.DeleteAll();
        SoundDataSet::SetUp();
        registry.DeleteAll();
        ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kOutRate));
        SoundInit(nullptr);
        SoundSetListenerPosition({0.0f, 0.0f, kCameraZ}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    }
    void TearDown() override
    {
        SoundShutdown();
        AudioDevice_t::Get().Close();
        SoundDataSet::TearDown();
    }
    std::vector<int16_t> Mix(double seconds)
    {
        std::vector<int16_t> out(size_t(seconds * kOutRate) * 2);
        EXPECT_TRUE(AudioDevice_t::Get().RenderLoopback(out.data(), out.size() / 2));
        return out;
    }
    SoundHandle_t PlayAsTheGame(const std::string& name)
    {
        SoundDescr_t* d = SoundFindDescr(name.c_str());
        if (!d)
            return kNoSound;
        if (d->Is3D())
            d->SetPosition(GamePosition(name));
        return SoundPlayDescr(d, 0, nullptr);
    }
};

TEST_F(SoundDataHeard, EveryGameSoundIsHeardWhereTheGamePlaysIt)
{
    for (const std::string& name : GameSoundNames()) {
        SCOPED_TRACE(name);
        const SoundHandle_t h = PlayAsTheGame(name);
        ASSERT_NE(h, kNoSound);
        const std::vector<int16_t> out = Mix(0.25);
        EXPECT_GT(Rms(out), 300.0);
        SoundStop(h, 0, true);
        Mix(0.05);
    }
}

TEST_F(SoundDataHeard, TheAlarmSwellsAsItNearsTheListener)
{
    const SoundHandle_t h = PlayAsTheGame("speedup (levelup)");
    ASSERT_NE(h, kNoSound);
    Mix(0.05);
    // The alarm's own loop is 0.8 s: every reading covers it whole.
    const double onTheBoard = Rms(Mix(0.8));
    // The game moves it toward the camera as its countdown runs: volume 65, then 100.
    SoundSetPosition(h, {-25.0f * 0.65f, 0.0f, kCameraZ * 0.65f});
    Mix(0.05);
    const double started = Rms(Mix(0.8));
    SoundSetPosition(h, {0.0f, 0.0f, kCameraZ});
    Mix(0.05);
    const double full = Rms(Mix(0.8));
    EXPECT_GT(onTheBoard, 100.0);
    EXPECT_GT(started, 2.0 * onTheBoard);
    EXPECT_GT(full, 2.0 * started);
    EXPECT_TRUE(SoundIsPlaying(h));
}
