/*
 * Tests SoundDescr_t end to end. It checks the constructor defaults, how each line of a
 * description text sets the group, flags, numbers, lists and wave name, and that a child built
 * over a parent sees the parent's wave and format but keeps its own parameters. The load tests run
 * on SoundStorageFixture's description and wave storages. They check that an Ogg wave is taken
 * before a WAV of the same name and that missing or unreachable waves are logged once. They also
 * check that a damaged description is reported once yet still read, that MS-ADPCM waves become PCM
 * blobs, and that a read keeps only the bytes it actually got.
 */
#include "DecoderChecks.h"
#include "SoundFiles.h"
#include "SoundStorageFixture.h"

#include "core/DataFileReport.h"

#include "sound/PcmBlob.h"
#include "sound/SoundDescr.h"
#include "sound/WaveDecoder.h"
#include "storage/Storage.h"
#include "storage/StorageFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace sndtest;

namespace {

// Reads a description from text held in memory; its name stays empty.
bool ReadText(SoundDescr_t& d, const std::string& text)
{
    // The in-memory file is owned by the unique_ptr and freed once Read returns. The result is
    // Read's own, which the Lines cases expect to be true only when the last Group line names a
    // known group.
    std::unique_ptr<StorageFile_t> file(StorageFile_t::CreateInMemory(text.data(), uint32_t(text.size()), false));
    return d.Read(file.get());
}

bool Same(const D3DVECTOR& v, float x, float y, float z)
{
    // Compares exactly rather than within a tolerance. Every expected value comes straight from a
    // literal in the text or a setter, such as 1.5 or 3, so the parser must reproduce it bit for
    // bit.
    return v.x == x && v.y == y && v.z == z;
}

} // namespace

TEST(SoundDescrTest, Defaults)
{
    // Nothing is read here, so these are the values a description holds before any line is
    // applied. A failed Group line leaves the group at this SoundGroupNone.
    SoundDescr_t d;
    const SoundDescrParams_t& p = *d.GetParams();
    EXPECT_EQ(p.ds3d.dwSize, 64u);
    EXPECT_TRUE(Same(p.ds3d.vConeOrientation, 0, 1, 0));
    EXPECT_EQ(p.ds3d.dwOutsideConeAngle, 360u);
    EXPECT_EQ(p.ds3d.flMinDistance, 0.1f);
    EXPECT_EQ(p.ds3d.flMaxDistance, 15.0f);
    EXPECT_EQ(p.group, SoundGroupNone);
    EXPECT_EQ(d.GetFormat(), SoundFormatNone);
    EXPECT_EQ(d.GetData(), nullptr);
    EXPECT_EQ(d.GetName(), nullptr);
}

// What the lines of a description file set.
TEST(SoundDescrTest, Lines)
{
    using Check = std::function<void(SoundDescr_t&)>;
    // Each case is read into a fresh description, so nothing carries over between cases. `valid`
    // is the expected result of Read, and `check` runs even when Read fails, which shows that
    // lines are still applied without a valid group. In the case with comments and lines lacking
    // '=', the ';' lines, a bare "Volume", the empty-key "=5" and unknown keys are all skipped, so
    // the last real Volume=-500 is the one that holds.
    const struct
    {
        const char* name;
        std::string text;
        bool valid;
        Check check;
    } cases[] = {
        {"group with blanks and lower case", "Group = music", true,
         [](SoundDescr_t& d) { EXPECT_EQ(d.GetGroup(), SoundGroupMusic); }},
        {"every group name", "Group=Dialog\nGroup=EFFECT\nGroup=worldstatic\nGroup=Interf", true,
         [](SoundDescr_t& d) { EXPECT_EQ(d.GetGroup(), SoundGroupInterf); }},
        {"the last Group line names none", "Group=Effect\nGroup=Sfx", false,
         [](SoundDescr_t& d) { EXPECT_EQ(d.GetGroup(), SoundGroupNone); }},
        {"no Group line", "Volume=-100", false, [](SoundDescr_t&) {}},
        {"an empty Group line", "Group=", false, [](SoundDescr_t&) {}},
        {"flags are only set", "Group=Effect\nIs3D=1\nIs3D=0\nIsLoop=yes\nisstreamed=-2\nDelAfterPlay=7x", true,
         [](SoundDescr_t& d) {
             // A flag is only ever switched on. Is3D=1 followed by Is3D=0 leaves it on, IsLoop=yes
             // has no leading number and sets nothing, and -2 and "7x" both start with a nonzero
             // number, so they set their flags.
             EXPECT_TRUE(d.Is3D());
             EXPECT_FALSE(d.IsLoop());
             EXPECT_TRUE(d.IsStreamed());
             EXPECT_TRUE(d.IsDelAfterPlay());
             EXPECT_EQ(d.GetParams()->flags, SoundFlagIs3D | SoundFlagIsStreamed | SoundFlagDelAfterPlay);
         }},
        {"every flag key", "Group=Effect\nIs3D=1\nIsStreamed=1\nIsLoop=1\nPlayOnStart=1\nPlayIfPlay=1\n"
                           "LoadOnStart=0\nDelAfterPlay=1\nMuteAfterMaxDistance=1",
         true, [](SoundDescr_t& d) { EXPECT_EQ(d.GetParams()->flags, 0xDFu); }},
        {"lists", "Group=Effect\nPosition=3\nConeOrientation=0,0,1,7", true,
         [](SoundDescr_t& d) {
             // Position=3 fills x only, so y and z stay 0. ConeOrientation gets four values, uses
             // the first three and drops the 7.
             EXPECT_TRUE(Same(d.GetParams()->ds3d.vPosition, 3, 0, 0));
             EXPECT_TRUE(Same(d.GetParams()->ds3d.vConeOrientation, 0, 0, 1));
         }},
        {"empty pieces do not count", "Group=Effect\nPosition=1.5,,2\nConeOrientation=,,-4,", true,
         [](SoundDescr_t& d) {
             // Empty pieces are skipped rather than counted as zero. "1.5,,2" therefore gives
             // x=1.5 and y=2, and z keeps its 0. ",,-4," gives x=-4, while y keeps the cone's
             // default 1.
             EXPECT_TRUE(Same(d.GetParams()->ds3d.vPosition, 1.5f, 2, 0));
             EXPECT_TRUE(Same(d.GetParams()->ds3d.vConeOrientation, -4, 1, 0));
         }},
        {"numbers", "Group=Effect\nMinDistance=2.5\nMaxDistance=1e2\nInsideConeAngle=30\nOutsideConeAngle= 90 deg\n"
                    "ConeOutsideVolume=-300\nMode=1\nMinTime=5\nMaxTime=+9",
         true,
         [](SoundDescr_t& d) {
             // MaxDistance=1e2 shows that exponent notation is accepted. " 90 deg" reads its
             // leading number and ignores the trailing word, and "+9" is accepted with its sign.
             const DS3DBUFFER& b = d.GetParams()->ds3d;
             EXPECT_EQ(b.flMinDistance, 2.5f);
             EXPECT_EQ(b.flMaxDistance, 100.0f);
             EXPECT_EQ(b.dwInsideConeAngle, 30u);
             EXPECT_EQ(b.dwOutsideConeAngle, 90u);
             EXPECT_EQ(b.lConeOutsideVolume, -300);
             EXPECT_EQ(b.dwMode, 1u);
             EXPECT_EQ(d.GetMinTime(), 5);
             EXPECT_EQ(d.GetMaxTime(), 9);
         }},
        {"whole numbers are held to 32 bits", "Group=Effect\nVolume=99999999999\nMinTime=-99999999999\nMaxTime=abc",
         true,
         [](SoundDescr_t& d) {
             // 99999999999 does not fit in 32 bits, so it is held at INT32_MAX, and its negative
             // at INT32_MIN. A value with no number, such as "abc", yields 0.
             EXPECT_EQ(d.GetParams()->volume, INT32_MAX);
             EXPECT_EQ(d.GetMinTime(), INT32_MIN);
             EXPECT_EQ(d.GetMaxTime(), 0);
         }},
        {"wave names", "Group=Effect\nWaveName = stone appearance\nWaveName=", true,
         [](SoundDescr_t& d) { EXPECT_STREQ(d.GetWaveName(), "stone appearance"); }},
        {"comments, lines without '=', unknown keys", "; Volume=-200\nVolume\nGroup=Effect\nConnectToModel=1\n"
                                                     "Colour=red\n=5\nVolume=-500\n;Volume=-7",
         true, [](SoundDescr_t& d) { EXPECT_EQ(d.GetParams()->volume, -500); }},
        {"tabs, CR line ends, the first '=' splits", "\tGroup\t=\tEffect\r\rWaveName=a=b\r\nVolume =\t-3", true,
         [](SoundDescr_t& d) {
             // Tabs around keys and values are trimmed, and a lone CR ends a line just as CRLF
             // does. Only the first '=' splits key from value, so WaveName keeps "a=b".
             EXPECT_EQ(d.GetParams()->volume, -3);
             EXPECT_STREQ(d.GetWaveName(), "a=b");
         }},
        {"an empty file", "", false, [](SoundDescr_t&) {}},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, since all cases share one loop.
        SCOPED_TRACE(c.name);
        SoundDescr_t d;
        // Compared for every case, including the invalid ones. `check` then runs on whatever the
        // read left behind.
        EXPECT_EQ(ReadText(d, c.text), c.valid);
        c.check(d);
    }
}

TEST(SoundDescrTest, ParentSharesItsWaveOnly)
{
    SoundDescr_t parent;
    // The parent has its own group, wave and volume, so the child's values below can be told apart
    // from it.
    ASSERT_TRUE(ReadText(parent, "Group=Music\nWaveName=theme\nVolume=-100"));
    // A child built over a parent reports the parent's wave name and writes its format into the
    // parent, since the wave is shared. Its group, volume and 3D position are its own: group none
    // and volume 0, even though the parent has Music and -100.
    SoundDescr_t child(&parent);
    EXPECT_STREQ(child.GetWaveName(), "theme");
    child.SetFormat(SoundFormatOgg);
    EXPECT_EQ(parent.GetFormat(), SoundFormatOgg);
    EXPECT_EQ(child.GetGroup(), SoundGroupNone);
    EXPECT_EQ(child.GetParams()->volume, 0);
    // Setting the child's position leaves the parent's at the origin, which proves the 3D
    // parameters are not shared.
    child.SetPosition(Math::Vector3_t(1, 2, 3));
    EXPECT_TRUE(Same(child.GetParams()->ds3d.vPosition, 1, 2, 3));
    EXPECT_TRUE(Same(parent.GetParams()->ds3d.vPosition, 0, 0, 0));
}

// Read writes the text into the description storage under the given name, opens it there, reads it
// and closes it. Read's boolean result is ignored, so texts without a valid group still return a
// description. Reading through a storage also sets the description's name, unlike ReadText.
class SoundDescrLoadTest : public SoundStorageFixture
{
protected:
    // A description of that group and wave, read from the description storage.
    std::unique_ptr<SoundDescr_t> Read(const std::string& text, const char* name = "descr.txt")
    {
        WriteDescr(name, text);
        // Opened through the storage, so GetName later returns the file name, "descr.txt" by
        // default.
        StorageFile_t* file = m_Descr->OpenFile(name, 0);
        auto d = std::make_unique<SoundDescr_t>();
        d->Read(file);
        m_Descr->CloseFile(&file);
        return d;
    }
};

TEST_F(SoundDescrLoadTest, OggComesBeforeWav)
{
    // The Ogg and WAV versions of the same sound are written as both.ogg and both.wav, with
    // onlywav.wav as a WAV-only control. WaveName=Both still finds the lowercase files.
    const std::string ogg = MakeOgg(2205, 1, 22050);
    const std::string wav = PcmWav(Tone(100, 1, 22050), 1, 22050);
    WriteWave("both.ogg", ogg);
    WriteWave("both.wav", wav);
    WriteWave("onlywav.wav", wav);

    // LoadOnStart=1 loads the wave during Read. The Ogg file is chosen over the WAV, and its bytes
    // are kept exactly as stored and are not decoded.
    auto both = Read("Group=Effect\nWaveName=Both\nLoadOnStart=1");
    EXPECT_STREQ(both->GetName(), "descr.txt");
    EXPECT_EQ(both->GetFormat(), SoundFormatOgg);
    ASSERT_EQ(both->GetDataSize(), ogg.size());
    EXPECT_EQ(std::memcmp(both->GetData(), ogg.data(), ogg.size()), 0);
    EXPECT_FALSE(both->IsDecoded());

    // Without LoadOnStart nothing is loaded until LoadWave is called. With only the WAV present,
    // it falls back to WAV, and the empty Log shows that this fallback is not warned about.
    auto only = Read("Group=Interf\nWaveName=onlywav");
    EXPECT_EQ(only->GetData(), nullptr); // not LoadOnStart: nothing yet
    only->LoadWave();
    EXPECT_EQ(only->GetFormat(), SoundFormatWav);
    EXPECT_EQ(only->GetDataSize(), wav.size());
    EXPECT_EQ(Log(), "");
}

TEST_F(SoundDescrLoadTest, MissingWavesAreWarnedAbout)
{
    // Clears the record of data files already reported, so reports from earlier tests cannot hide
    // the one expected here.
    ForgetReportedDataFiles();
    WriteWave("speech.wav", PcmWav(Tone(100, 1, 22050), 1, 22050));
    // Neither absent.ogg nor absent.wav exists, so the load during Read leaves no data and no
    // format.
    auto absent = Read("Group=Effect\nWaveName=absent\nLoadOnStart=1", "nowave.txt");
    EXPECT_EQ(absent->GetData(), nullptr);
    EXPECT_EQ(absent->GetFormat(), SoundFormatNone);
    // Either file would do: the line names both.
    EXPECT_EQ(LogCount("? Data file \"" + (m_Base / "Sound" / "absent.ogg").string() +
                       "\": missing (no \"absent.wav\" either)\n"),
              1u);

    // Dialog waves come from a storage this program never sets.
    auto dialog = Read("Group=Dialog\nWaveName=speech\nLoadOnStart=1", "dialog.txt");
    // speech.wav exists in the wave storage, yet a Dialog description still gets no data. The
    // failure is logged with both the description name and the wave name.
    EXPECT_EQ(dialog->GetData(), nullptr);
    EXPECT_EQ(LogCount("Cannot load wave, description <<dialog.txt>> wave <<speech>>"), 1u);

    // With no WaveName line the load still fails, and the log shows the wave as an empty <<>>.
    auto unnamed = Read("Group=Effect\nLoadOnStart=1", "unnamed.txt");
    EXPECT_EQ(LogCount("Cannot load wave, description <<unnamed.txt>> wave <<>>"), 1u);

    // A later load tries again.
    WriteWave("absent.wav", PcmWav(Tone(100, 1, 22050), 1, 22050));
    // The earlier failure is not remembered, so LoadWave looks again and picks up the absent.wav
    // written just above.
    absent->LoadWave();
    EXPECT_NE(absent->GetData(), nullptr);
}

// A description cut off in its last line or holding a byte no text holds is named once and read as far
// as it goes.
TEST_F(SoundDescrLoadTest, ADamagedDescriptionIsNamedAndReadAsFarAsItGoes)
{
    // Resets the once-only report memory, so each damaged file below is reported exactly once by
    // this test.
    ForgetReportedDataFiles();
    const struct
    {
        const char* name;
        std::string bytes;
        const char* damage;
    } cases[] = {
        // Named as it lies on disk, in its own letter case.
        {"Cut Short", "Group=Effect\nVolume=-300\nWaveNa", "cut off in its last line"},
        {"zero", std::string("Group=Effect\nVolume=-300\n\0\n", 27), "holds a byte no text holds (0x00 at byte 25)"},
    };
    for (const auto& c : cases) {
        // As they lie: WriteDescr would end the last line.
        std::ofstream(m_Base / "SoundDescr" / c.name, std::ios::binary) << c.bytes;
        // Each file is read twice. Both reads must succeed and apply Volume=-300 from before the
        // damage, while the damage is logged only once across the two reads.
        for (int twice = 0; twice < 2; ++twice) {
            StorageFile_t* file = m_Descr->OpenFile(c.name, 0);
            SoundDescr_t d;
            // Read succeeds because Group=Effect comes before the damaged part.
            EXPECT_TRUE(d.Read(file)) << c.name;
            m_Descr->CloseFile(&file);
            EXPECT_EQ(d.GetParams()->volume, -300) << c.name;
        }
        // The expected path uses the file's own mixed-case name, as it was written to disk.
        EXPECT_EQ(LogCount("? Data file \"" + (m_Base / "SoundDescr" / c.name).string() + "\": damaged: " +
                           c.damage + "\n"),
                  1u)
            << Log();
    }
}

// Byte 20 decides: 2 turns the wave into a PCM blob, anything else keeps the bytes as read.
TEST_F(SoundDescrLoadTest, AdpcmWavesBecomePcmBlobs)
{
    const uint32_t frames = 5000;
    const std::string adpcm = MakeAdpcmWav(frames, 2, 22050);
    // Guards the premise of the test: if the generator did not write 2 at byte 20, the conversion
    // path would never run.
    ASSERT_EQ(adpcm[20], 2);
    WriteWave("adpcm.wav", adpcm);
    auto d = Read("Group=Effect\nWaveName=adpcm\nLoadOnStart=1");
    // IsDecoded means the data now holds a PCM blob and no longer the file's bytes.
    ASSERT_TRUE(d->IsDecoded());
    // libsndfile counts whole blocks: a few frames more than were written.
    const int64_t sfFrames = SfFrames(adpcm);
    ASSERT_GE(sfFrames, frames);
    // The blob is a fixed header plus 2 channels × 2 bytes × the frames libsndfile reports. For
    // example, 5000 frames would give 20000 bytes after the header.
    ASSERT_EQ(d->GetDataSize(), PCM_BLOB_HEADER_BYTES + 2 * 2 * sfFrames);
    // The blob's leading WAVEFORMATEX describes 16-bit PCM at 2 channels and 22050 Hz.
    EXPECT_TRUE(SameFormat(WaveFormatFromBytes(d->GetData(), WAVEFORMATEX_BYTES), Pcm16Format(2, 22050)));

    // The blob plays back close to the tone it was made from.
    WaveDecoder_t w;
    // The blob is played back through WaveDecoder_t, rewound before the first Read.
    w.OpenPcmBlob(d->GetData(), d->GetDataSize());
    w.Rewind();
    std::vector<int16_t> decoded(frames * 2);
    uint32_t n = 0;
    // frames × 2 channels × 2 bytes = frames × 4 bytes. Only the frames that were written are
    // read, so the extra frames libsndfile counts are not compared.
    w.Read(decoded.data(), frames * 4, &n);
    ASSERT_EQ(n, frames * 4);
    const std::vector<int16_t> tone = Tone(frames, 2, 22050);
    double error = 0;
    for (size_t i = 0; i < decoded.size(); ++i)
        error += std::abs(decoded[i] - tone[i]);
    // ADPCM is lossy, so the test compares the mean absolute difference per sample against a bound
    // and does not expect exact equality.
    EXPECT_LT(error / decoded.size(), 400.0);

    // None of these waves are converted. "pcm" has 1 at byte 20, while "short" (17 bytes) and
    // "twenty" (20 bytes) are too short to have a byte at index 20 at all.
    const struct
    {
        const char* name;
        std::string bytes;
    } kept[] = {
        {"pcm", PcmWav(Tone(100, 1, 22050), 1, 22050)},
        {"short", std::string("RIFF\x02\x00\x00\x00WAVEfmt \x02", 17)},
        {"twenty", std::string(20, '\x02')},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.name);
        WriteWave(std::string(k.name) + ".wav", k.bytes);
        auto p = Read("Group=Effect\nLoadOnStart=1\nWaveName=" + std::string(k.name));
        EXPECT_FALSE(p->IsDecoded());
        ASSERT_EQ(p->GetDataSize(), k.bytes.size());
        // The stored data is byte for byte what was written.
        EXPECT_EQ(std::memcmp(p->GetData(), k.bytes.data(), k.bytes.size()), 0);
    }

    // Byte 20 says MS-ADPCM but libsndfile cannot read it: decoded, and no data.
    std::string fake = PcmWav(Tone(100, 1, 22050), 1, 22050);
    // Byte 20 is set to 2 and the RIFF tag is replaced with "JUNK", so the conversion is attempted
    // but libsndfile refuses the file.
    fake[20] = 2;
    fake.replace(0, 4, "JUNK");
    WriteWave("fake.wav", fake);
    auto bad = Read("Group=Effect\nLoadOnStart=1\nWaveName=fake");
    // The wave still counts as decoded after the failed conversion, but it keeps neither a blob
    // nor the original bytes.
    EXPECT_TRUE(bad->IsDecoded());
    EXPECT_EQ(bad->GetData(), nullptr);
    EXPECT_EQ(bad->GetDataSize(), 0u);
}

// Only the bytes a read delivers count, not the size measured before it.
TEST_F(SoundDescrLoadTest, AFileThatShrankIsTakenAsItNowIs)
{
    // The three lines are 10, 13 and 14 bytes long, 37 in all. Cutting the file to 10 bytes leaves
    // only "Volume=-5\n".
    const std::string text = "Volume=-5\nGroup=Effect\nWaveName=tone\n";
    WriteDescr("shrinking", text);
    StorageFile_t* file = m_Descr->OpenFile("shrinking", 0);
    // The file is truncated after it has been opened, so a size taken when it was opened no longer
    // matches what a read can deliver.
    std::filesystem::resize_file(m_Base / "SoundDescr" / "shrinking", 10);
    SoundDescr_t d;
    // Only the Volume line survives, so there is no group and Read fails, but the volume is still
    // applied and no wave name is set.
    EXPECT_FALSE(d.Read(file)); // the Group line is gone
    EXPECT_EQ(d.GetParams()->volume, -5);
    EXPECT_EQ(d.GetWaveName(), nullptr);
    m_Descr->CloseFile(&file);

    const std::string wav = PcmWav(Tone(1000, 1, 22050), 1, 22050);
    WriteWave("tone.wav", wav);
    StorageFile_t* wave = m_Waves->OpenFile("tone.wav", 0);
    // The wave is opened at full size and only then cut to 100 bytes.
    ASSERT_EQ(wave->GetSize(), wav.size());
    std::filesystem::resize_file(m_Base / "Sound" / "tone.wav", 100);
    // LoadData works on a description whose Read failed. It keeps just the 100 bytes the read
    // delivered, and they match the start of the WAV.
    d.LoadData(wave);
    ASSERT_EQ(d.GetDataSize(), 100u);
    EXPECT_EQ(std::memcmp(d.GetData(), wav.data(), 100), 0);
    m_Waves->CloseFile(&wave);
}
