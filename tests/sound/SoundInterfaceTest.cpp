// The public sound interface over the device's double: the volume law and the group volumes, the volume
// variables of the "Sound" category, and what every kind of play does and logs.

#include "core/DataFileReport.h"
#include "SoundEngineSupport.h"
#include "SoundFiles.h"
#include "SoundStorageFixture.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleRegistry.h"
#include "core/ConsoleVar.h"
#include "platform/audio/FakeDirectSound.h"
#include "sound/SoundConsole.h"
#include "sound/SoundDescrManager.h"
#include "sound/SoundDescr.h"
#include "sound/SoundInterface.h"
#include "sound/SoundManager.h"
#include "sound/SoundVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace sndtest;

namespace {

// The default of 2205 frames at 22050 Hz is a tenth of a second.
std::string MonoWav(uint32_t frames = 2205)
{
    return PcmWav(Tone(frames, 1, 22050), 1, 22050);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ConsoleIntVarBase_t* Volume(const char* name)
{
    // Null if the variable is absent or not an integer variable.
    return dynamic_cast<ConsoleIntVarBase_t*>(ConsoleFindVariable("Sound", name));
}

// A description that tells when it is freed.
struct Witness_t : SoundDescr_t
{
    explicit Witness_t(std::function<void()> seen) : m_Seen(std::move(seen)) {}
    // The callback runs inside the destructor, so it observes the engine's state at the very
    // moment this description is freed.
    ~Witness_t() override { m_Seen(); }
    std::function<void()> m_Seen;
};

// The engine started on the device's double over the fixture's folders; the group percents are put back
// to 100 afterwards.
class SoundInterfaceTest : public SoundStorageFixture
{
protected:
    void TearDown() override
    {
        // The engine is shut down before the percents are reset, because group percents survive
        // shutdown and would otherwise leak into the next test.
        SoundShutdown();
        for (int group : {0, 1, 3})
            SoundSetGroupVolume(group, 100);
        SoundStorageFixture::TearDown();
    }
    void Start()
    {
        SoundInit(nullptr);
        ASSERT_NE(SoundGetManager(), nullptr);
        // The device double works unless told to fail, so a silent manager here would mean the
        // start itself went wrong.
        ASSERT_FALSE(SoundGetManager()->IsSilent());
    }
    // The device buffer made for the n-th sound (the primary buffer is the first).
    FakeDirectSound_t::Buffer_t Sound(int n) const { return ds.Get(n + 1); }

    FakeDirectSound_t ds;
};

} // namespace

TEST(SoundVolumeLaw, PercentsBecomeHundredthsOfADecibel)
{
    const struct
    {
        int32_t percent;
        int32_t attenuation;
    } cases[] = {{-5, -10000}, {0, -10000}, {1, -4000},  {2, -3397}, {10, -2000}, {25, -1204},
                 {50, -602},   {75, -249},  {100, 0},    {101, 0},   {1000, 0},   {INT32_MIN, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundPercentToAttenuation(c.percent), c.attenuation) << c.percent;
}

TEST_F(SoundInterfaceTest, GroupVolumesReachTheLiveSoundsOfExactlyThatGroup)
{
    WriteWave("tone.wav", MonoWav());
    WriteDescr("static", "Group=WorldStatic\nWaveName=tone\nIsLoop=1");
    WriteDescr("effect", "Group=Effect\nWaveName=tone\nIsLoop=1");
    WriteDescr("interf", "Group=Interf\nWaveName=tone\nIsLoop=1");
    Start();
    ASSERT_NE(SoundPlay("static", 0, nullptr), kNoSound);
    ASSERT_NE(SoundPlay("effect", 0, nullptr), kNoSound);
    ASSERT_NE(SoundPlay("interf", 0, nullptr), kNoSound);

    // No group: nothing at all changes.
    SoundSetGroupVolume(6, 10);
    // Group 6 matches no sound, so every live buffer stays at 0 and Effect's percent stays at 100.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Sound(n).volume, 0);
    EXPECT_EQ(SoundGetGroupPercent(1), 100);

    // WorldStatic has no percent of its own: only its live sounds change.
    SoundSetGroupVolume(2, 50);
    // 50 percent becomes -602 on the WorldStatic sound alone, while group 2's stored percent still
    // reads 100.
    EXPECT_EQ(Sound(1).volume, -602);
    EXPECT_EQ(Sound(2).volume, 0);
    EXPECT_EQ(Sound(3).volume, 0);
    EXPECT_EQ(SoundGetGroupPercent(1), 100);
    EXPECT_EQ(SoundGetGroupPercent(2), 100);

    // Effect stores its percent and reaches the Effect sound only; a new Interf sound starts with it.
    SoundSetGroupVolume(1, 25);
    EXPECT_EQ(Sound(2).volume, -1204);
    EXPECT_EQ(Sound(3).volume, 0);
    ASSERT_NE(SoundPlay("interf", 0, nullptr), kNoSound);
    EXPECT_EQ(Sound(4).volume, -1204);

    // After shutdown only the percent is stored.
    SoundShutdown();
    SoundSetGroupVolume(1, 50);
    // Neither call may touch the manager that shutdown removed. SoundStop on an unknown handle
    // simply does nothing.
    SoundStop(42, 0, true);
    EXPECT_EQ(SoundGetGroupPercent(1), 50);
}

TEST_F(SoundInterfaceTest, VolumeVariablesClampAndApplyAtOnce)
{
    ConsoleClass_t* category = SoundConsole();
    ASSERT_NE(category, nullptr);
    EXPECT_STREQ(category->GetName(), "Sound");
    // The variables come in this order: EffVolume, DlgVolume, MusicVolume.
    ASSERT_EQ(category->GetVariables().size(), 3u);
    EXPECT_STREQ(category->GetVariables()[0]->GetName(), "EffVolume");
    EXPECT_STREQ(category->GetVariables()[1]->GetName(), "DlgVolume");
    EXPECT_STREQ(category->GetVariables()[2]->GetName(), "MusicVolume");
    for (auto* v : category->GetVariables()) {
        EXPECT_TRUE(v->IsStored());
        EXPECT_EQ(v->AsInt(), 100);
    }

    ConsoleIntVarBase_t* eff = Volume("EffVolume");
    ConsoleIntVarBase_t* dlg = Volume("DlgVolume");
    ConsoleIntVarBase_t* music = Volume("MusicVolume");
    ASSERT_TRUE(eff && dlg && music);

    eff->Set(150);
    // Values are clamped to 0..100, whether they are set as numbers or parsed from strings.
    EXPECT_EQ(eff->Get(), 100);
    eff->SetFromString("-1");
    EXPECT_EQ(eff->Get(), 0);

    // Before the engine starts only the percent changes; a Dialog description then starts at -602.
    dlg->Set(50);
    // Percents map to groups: DlgVolume to group 0, EffVolume to group 1 (0 after the "-1" above)
    // and MusicVolume to group 3.
    EXPECT_EQ(SoundGetGroupPercent(0), 50);
    EXPECT_EQ(SoundGetGroupPercent(1), 0);
    EXPECT_EQ(SoundGetGroupPercent(3), 100);
    SoundDescr_t dialog;
    dialog.GetParams()->group = 0;
    // Works without an engine. It returns the group's percent and writes the matching attenuation,
    // 50 → -602, into the description.
    EXPECT_EQ(SoundApplyGroupVolume(&dialog), 50);
    EXPECT_EQ(dialog.GetParams()->groupAttenuation, -602);

    WriteWave("tone.wav", MonoWav());
    WriteWave("theme.wav", MonoWav(22050 * 3));
    WriteDescr("hit", "Group=Effect\nWaveName=tone\nIsLoop=1");
    WriteDescr("theme", "Group=Music\nWaveName=theme\nIsStreamed=1\nIsLoop=1");
    Start();
    // Effect at 0 percent: silence.
    ASSERT_NE(SoundPlay("hit", 0, nullptr), kNoSound);
    EXPECT_EQ(Sound(1).volume, -10000);
    ASSERT_NE(SoundPlay("theme", 0, nullptr), kNoSound);
    EXPECT_EQ(Sound(2).volume, 0);
    // Takes effect at once on the live Music sound, while the Effect sound stays silent.
    music->SetFromString("50");
    EXPECT_EQ(Sound(2).volume, -602);
    EXPECT_EQ(Sound(1).volume, -10000);
    EXPECT_EQ(music->Get(), 50);
}

TEST_F(SoundInterfaceTest, SoundLogIsAWarningOfTheSoundCategoryCutAt1023)
{
    SoundLog("volume %d", 7);
    const std::string longText(3000, 'x');
    SoundLog("%s", longText.c_str());
    // Lines logged while the category is disabled are dropped. It is enabled again so the next
    // lines and other tests still log.
    SoundConsole()->SetEnabled(false);
    SoundLog("dropped");
    SoundConsole()->SetEnabled(true);
    const auto lines = Lines(Log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "? volume 7");
    // Of the 3000 characters, only the first 1023 reach the log, after the "? " prefix.
    EXPECT_EQ(lines[1], "? " + std::string(1023, 'x'));
}

TEST_F(SoundInterfaceTest, PlaysAndTheirLogLines)
{
    WriteWave("tone.wav", MonoWav());
    WriteWave("long.wav", MonoWav(22050 * 3));
    WriteDescr("Tone", "Group=Effect\nWaveName=tone\nDelAfterPlay=1");
    WriteDescr("ghost", "Group=Effect\nWaveName=ghost\nDelAfterPlay=1");
    WriteDescr("stream", "Group=Music\nWaveName=long\nIsStreamed=1");
    WriteDescr("lost stream", "Group=Music\nWaveName=nowhere\nIsStreamed=1");
    WriteDescr("nameless", "Group=Music\nIsStreamed=1");
    // Forgotten before the engine starts, so each missing wave is named afresh by this test.
    ForgetReportedDataFiles();
    Start();
    // Each case lists only the log lines its own play adds. "TONE" plays the description written
    // as "Tone", and the "unknown" line keeps its trailing space.
    const struct
    {
        const char* name;
        bool plays;
        std::vector<std::string> lines;
    } cases[] = {
        {"unknown", false, {"? Cannot find sound description <<unknown>> "}},
        {"TONE", true, {}},
        {"ghost",
         false,
         {"? Data file \"" + (m_Base / "Sound" / "ghost.ogg").string() + "\": missing (no \"ghost.wav\" either)",
          "? Cannot play sound, description <<ghost>> wave <<ghost>>"}},
        // Looked for again at the next play, and named only once.
        {"ghost", false, {"? Cannot play sound, description <<ghost>> wave <<ghost>>"}},
        {"stream", true, {}},
        {"lost stream",
         false,
         {"? Data file \"" + (m_Base / "Sound" / "nowhere.ogg").string() + "\": missing (no \"nowhere.wav\" either)",
          "? Cannot play sound, description <<lost stream>> wave <<nowhere>>"}},
        {"nameless", false, {"? Cannot play sound, description <<nameless>> wave <<>>"}},
    };
    size_t seen = 0;
    for (const auto& c : cases) {
        const SoundHandle_t handle = SoundPlay(c.name, 0, nullptr);
        EXPECT_EQ(handle != kNoSound, c.plays) << c.name;
        const auto lines = Lines(Log());
        ASSERT_GE(lines.size(), seen) << c.name;
        // Only the lines after `seen` are compared, and exactly, so an extra line fails the case
        // as much as a missing one.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + long(seen), lines.end()), c.lines) << c.name;
        seen = lines.size();
    }
    // The streamed wave exists only as ".wav".
    EXPECT_EQ(SoundFindDescr("stream")->GetFormat(), SoundFormatWav);
    // The lookup ignores letter case. The play above loaded the wave, so the format is now known.
    EXPECT_EQ(SoundFindDescr("tone")->GetFormat(), SoundFormatWav);
}

TEST_F(SoundInterfaceTest, OnlyThreeDimensionalDescriptionsArePlacedBeforeTheyStart)
{
    WriteWave("tone.wav", MonoWav());
    WriteDescr("flat", "Group=Effect\nWaveName=tone\nIsLoop=1");
    WriteDescr("placed", "Group=Effect\nWaveName=tone\nIs3D=1\nIsLoop=1\nMinDistance=100\nMaxDistance=2000");
    Start();
    SoundDescr_t* placed = SoundFindDescr("placed");
    ASSERT_NE(placed, nullptr);
    // The position is set on the description itself before any play, so the buffer must pick it up
    // when it starts.
    placed->SetPosition({10.0f, 20.0f, -273.2f});
    // Clears the call log, so only calls made by the two plays below are checked.
    ds.ClearCalls();

    ASSERT_NE(SoundPlay("flat", 0, nullptr), kNoSound);
    // b2 is the flat sound's buffer, and it never receives 3D parameters.
    EXPECT_TRUE(ds.CallsOf("b2 SetAllParameters").empty());
    ASSERT_NE(SoundPlay("placed", 0, nullptr), kNoSound);
    // b3 is the placed sound's buffer, Sound(2) in the fixture's numbering.
    const auto calls = ds.CallsOf("b3 ");
    const auto set = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& c) { return c.starts_with("b3 SetAllParameters"); });
    const auto play = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& c) { return c.starts_with("b3 Play"); });
    ASSERT_NE(set, calls.end());
    ASSERT_NE(play, calls.end());
    // The calls are recorded in order, so the parameters must reach the buffer before Play.
    EXPECT_LT(set, play);
    // Position and both distances travel from the description to the buffer unchanged.
    const DS3DBUFFER params = Sound(2).params;
    EXPECT_FLOAT_EQ(params.vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(params.vPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(params.vPosition.z, -273.2f);
    EXPECT_FLOAT_EQ(params.flMinDistance, 100.0f);
    EXPECT_FLOAT_EQ(params.flMaxDistance, 2000.0f);
}

TEST_F(SoundInterfaceTest, WithoutADeviceEveryPlayFailsWithOneLine)
{
    ds.Fail("DirectSoundCreate", DSERR_NODRIVER);
    WriteWave("tone.wav", MonoWav());
    WriteWave("long.wav", MonoWav(22050 * 3));
    WriteDescr("tone", "Group=Effect\nWaveName=tone\nDelAfterPlay=1");
    WriteDescr("stream", "Group=Music\nWaveName=long\nIsStreamed=1");
    SoundInit(nullptr);
    ASSERT_NE(SoundGetManager(), nullptr);
    // A failed device create still leaves a manager, but a silent one.
    EXPECT_TRUE(SoundGetManager()->IsSilent());
    // All three plays fail. Each gets one "Cannot play" line, and only the streamed play adds the
    // manager's own line.
    for (const char* name : {"tone", "stream", "tone"})
        EXPECT_EQ(SoundPlay(name, 0, nullptr), kNoSound);
    // The manager's own note that it has no device comes with the streamed play, which it refuses itself.
    const std::vector<std::string> expected = {
        "? Cannot play sound, description <<tone>> wave <<tone>>",
        "? Invalid pDS object!",
        "? Cannot play sound, description <<stream>> wave <<long>>",
        "? Cannot play sound, description <<tone>> wave <<tone>>",
    };
    EXPECT_EQ(Lines(Log()), expected);
    // kNoSound never counts as playing.
    EXPECT_FALSE(SoundIsPlaying(kNoSound));
}

TEST_F(SoundInterfaceTest, ShutdownEndsTheSoundsBeforeTheirDescriptions)
{
    // Static sounds read their waves out of their descriptions (a lost buffer is filled again from them):
    // the worker and every sound end before a description is freed.
    WriteWave("tone.wav", MonoWav(22050));
    WriteDescr("a", "Group=Effect\nWaveName=tone\nIsLoop=1\nLoadOnStart=1");
    WriteDescr("b", "Group=Interf\nWaveName=tone\nIsLoop=1");
    Start();
    // The eight plays alternate, starting with "b" at i=0. Only "a" loads its wave when the
    // registry is read.
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(SoundPlay(i % 2 ? "a" : "b", 0, nullptr), kNoSound);

    int live = -1;
    // The witness is added last. When it is freed it counts the eight buffers not yet released,
    // and `live` stays -1 if it is never freed.
    SoundGetDescrManager()->Add("witness", std::make_unique<Witness_t>([&] {
        live = 0;
        for (int n = 1; n <= 8; ++n)
            live += Sound(n).released ? 0 : 1;
    }));
    SoundShutdown();
    // 0 means every sound's buffer had been released by the time a description was freed.
    EXPECT_EQ(live, 0);
    EXPECT_EQ(SoundGetManager(), nullptr);
    EXPECT_EQ(SoundGetDescrManager(), nullptr);
    EXPECT_EQ(SoundFindDescr("a"), nullptr);
    // A second shutdown with nothing running must be harmless.
    SoundShutdown();
}

namespace {

size_t ThreadCount()
{
    // Counts this process's threads from /proc, so the engine's worker shows up as one more entry.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

} // namespace

TEST_F(SoundInterfaceTest, ASecondStartEndsTheFirstEngineFirst)
{
    WriteWave("tone.wav", MonoWav());
    WriteDescr("hum", "Group=Effect\nWaveName=tone\nIsLoop=1");
    const size_t before = ThreadCount();
    Start();
    const size_t running = ThreadCount();
    ASSERT_GT(running, before);
    ASSERT_NE(SoundPlay("hum", 0, nullptr), kNoSound);
    int live = -1;
    // Records whether the first engine's sound still had a live buffer when the witness was freed.
    SoundGetDescrManager()->Add("witness", std::make_unique<Witness_t>([&] { live = Sound(1).released ? 0 : 1; }));
    ds.ClearCalls();

    // Start is called again without a shutdown in between.
    Start();
    // The first engine ended as a shutdown ends it, its sound before its descriptions, and it gave back its
    // sound, primary buffer and device before the second device opened.
    EXPECT_EQ(live, 0);
    const auto calls = ds.Calls();
    const auto opened = std::find(calls.begin(), calls.end(), "dev DirectSoundCreate");
    ASSERT_NE(opened, calls.end());
    // The first engine's sound buffer, primary buffer and device are all released before the new
    // device is created.
    for (const char* released : {"b2 Release", "b1 Release", "dev Release"})
        EXPECT_LT(std::find(calls.begin(), calls.end(), released), opened) << released;
    EXPECT_TRUE(Sound(1).released);
    // Exactly one create since ClearCalls: the second engine's.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "dev DirectSoundCreate"), 1);
    // One worker, and a registry read again (the first one's descriptions are gone with it).
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == running; })) << ThreadCount() << " threads";
    // The new manager starts with no buffers, and its freshly read registry knows "hum" again.
    EXPECT_EQ(SoundGetManager()->GetBufferCount(), 0u);
    ASSERT_NE(SoundFindDescr("hum"), nullptr);
    ASSERT_NE(SoundPlay("hum", 0, nullptr), kNoSound);

    SoundShutdown();
    // After shutdown the thread count returns to where it started, so the worker has ended.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; })) << ThreadCount() << " threads";
}

TEST_F(SoundInterfaceTest, ASoundThatCannotStartIsEndedAtOnce)
{
    // Looping and never deleted after play: a sound left behind would live until shutdown.
    WriteWave("tone.wav", MonoWav());
    WriteWave("long.wav", MonoWav(22050 * 3));
    WriteDescr("hum", "Group=Effect\nWaveName=tone\nIsLoop=1");
    WriteDescr("placed hum", "Group=Effect\nWaveName=tone\nIs3D=1\nIsLoop=1\nMinDistance=100\nMaxDistance=2000");
    WriteDescr("theme", "Group=Music\nWaveName=long\nIsStreamed=1\nIsLoop=1");
    Start();
    // Every Play call on the device fails from here on.
    ds.Fail("Play", DSERR_GENERIC);
    for (const char* name : {"hum", "placed hum", "theme"}) {
        // The index this play's buffer will have. The assertion after the play shows that exactly
        // one buffer was made.
        const int made = ds.Count() + 1;
        EXPECT_EQ(SoundPlay(name, 0, nullptr), kNoSound) << name;
        ASSERT_EQ(ds.Count(), made) << name << ": no buffer was made";
        // Polled, because the failed sound is removed from the manager asynchronously. Afterwards
        // its buffer is released and not playing.
        ASSERT_TRUE(WaitFor([&] { return SoundGetManager()->GetBufferCount() == 0; })) << name;
        EXPECT_TRUE(WaitFor([&] { return ds.Get(made).released; })) << name;
        EXPECT_FALSE(ds.Get(made).playing) << name;
    }
    const std::vector<std::string> expected = {
        "? Cannot play sound, description <<hum>> wave <<tone>>",
        "? Cannot play sound, description <<placed hum>> wave <<tone>>",
        "? Cannot play sound, description <<theme>> wave <<long>>",
    };
    // One line per failed play and nothing else.
    EXPECT_EQ(Lines(Log()), expected);

    // The device plays again: so does the engine.
    ds.ClearFailures();
    EXPECT_NE(SoundPlay("hum", 0, nullptr), kNoSound);
    // Once the device can play again, the same description plays and the manager holds exactly one
    // buffer, so the failed plays left nothing behind.
    EXPECT_EQ(SoundGetManager()->GetBufferCount(), 1u);
}
