/*
 * Tests CMCI_Sound against FakeMediaBackend_t, which logs each backend call as a string such as
 * "Open m.mp3 MPEGVideo" or "Play 1" and numbers devices 1, 2 and so on in opening order. The
 * fixture installs the fake backend and empties the global lists g_OpenPlayers and
 * g_LoopingPlayers before and after each test. This matters because players add themselves to
 * those lists and CMCI_Sound::StopAll works through them. The tests cover the file type taken from
 * the name, the open, play, pause, rewind and stop cycle, the two lists, and settings saved to a
 * CArchive or copied with CopyFrom.
 */
#include "platform/media/FakeMediaBackend.h"
#include "shell/MCI_Sound.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Calls = std::vector<std::string>;
// The window each Play names as the one to notify; the frame window serves as any window here.
constexpr WindowHandle_t kNotify = kFrameWindow;

class MciSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetMediaBackend returns the backend it replaces, so TearDown can put that one back.
        m_previous = SetMediaBackend(&media);
        // The lists are globals that outlive a test, so entries from an earlier test would
        // otherwise show up in this test's expectations.
        g_OpenPlayers.clear();
        g_LoopingPlayers.clear();
    }
    void TearDown() override
    {
        g_OpenPlayers.clear();
        g_LoopingPlayers.clear();
        SetMediaBackend(m_previous);
    }

    FakeMediaBackend_t media;

private:
    MediaBackend_t* m_previous = nullptr;
};

// The cases show that only the extension after the last dot of the last path component counts, and
// its letter case is ignored. Either '/' or '\\' ends a component, so "C:\\games.mp3\\tune" has no
// extension and is Other. "a.avi.mp3" is Mp3, while "x.mp3a", a trailing dot and an empty name are
// Other.
TEST(MciFileType, TheFinalExtensionOfTheFileNameDecides)
{
    struct Case
    {
        const char* file;
        int type;
    };
    for (const Case& c : {Case{"/game/Sound/1a2b34c.mp3", kMciFileMp3}, Case{"a.MP3", kMciFileMp3},
                          Case{"a.Mp3", kMciFileMp3}, Case{"a.mP3", kMciFileMp3}, Case{"a.avi.mp3", kMciFileMp3},
                          Case{"/game/Sound\\START.avi", kMciFileAvi}, Case{"x.AVI", kMciFileAvi},
                          Case{"x.wav", kMciFileWave}, Case{"x.mid", kMciFileMidi}, Case{"x.WMA", kMciFileWma},
                          Case{"/home/games.avi/Sound/music.mp3", kMciFileMp3},
                          Case{"/home/games.avi/Sound/music", kMciFileOther},
                          Case{"C:\\games.mp3\\tune", kMciFileOther}, Case{"x.ogg", kMciFileOther},
                          Case{"x.mp3a", kMciFileOther}, Case{"noextension", kMciFileOther}, Case{"", kMciFileOther},
                          Case{"trailingdot.", kMciFileOther}})
    {
        EXPECT_EQ(MciFileType(c.file), c.type) << c.file;
    }
}

TEST_F(MciSoundTest, EachTypeOpensItsDeviceAndOthersOpenNothing)
{
    struct Case
    {
        const char* file;
        const char* openCall;
        bool opens;
    };
    // mp3 and wma open as MPEGVideo, avi as MPEGVideo with "video", and wav as WaveAudio. mid and
    // ogg still reach the backend, ogg with an empty device type, but the player ends with no
    // device and does not play.
    for (const Case& c : {Case{"m.mp3", "Open m.mp3 MPEGVideo", true}, Case{"w.WAV", "Open w.WAV WaveAudio", true},
                          Case{"v.avi", "Open v.avi MPEGVideo video", true}, Case{"s.wma", "Open s.wma MPEGVideo", true},
                          Case{"t.mid", "Open t.mid Sequencer", false}, Case{"x.ogg", "Open x.ogg ", false}})
    {
        SCOPED_TRACE(c.file);
        media.calls.clear();
        // A new player for each case, so no device from an earlier case carries over.
        CMCI_Sound player;
        player.m_strFile = c.file;
        player.Play(kNotify, false);
        ASSERT_FALSE(media.calls.empty());
        EXPECT_EQ(media.calls.front(), c.openCall);
        EXPECT_EQ(player.m_nDeviceId != 0, c.opens);
        EXPECT_EQ(player.m_bPlaying, c.opens);
    }
}

// Open(true) is the call that lists a player in g_OpenPlayers elsewhere. With an empty name it
// reaches neither the backend nor the list.
TEST_F(MciSoundTest, AnEmptyNameOpensNothing)
{
    CMCI_Sound player;
    player.Open(true);
    player.Play(kNotify, false);
    EXPECT_TRUE(media.calls.empty());
    EXPECT_EQ(player.m_nDeviceId, 0u);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_TRUE(g_OpenPlayers.empty());
}

TEST_F(MciSoundTest, OpeningMeasuresTheLength)
{
    // Open asks for the length right after opening ("Length 1"), and m_dwLength takes the
    // backend's value.
    media.lengthMs = 61234;
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Open(false);
    EXPECT_EQ(player.m_dwLength, 61234u);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1"}));

    CMCI_Sound missing;
    missing.m_strFile = "gone.mp3";
    // After an open that fails, the stale length 77 is reset to 0.
    missing.m_dwLength = 77;
    media.unopenable.insert("gone.mp3");
    missing.Open(false);
    EXPECT_EQ(missing.m_dwLength, 0u);
}

TEST_F(MciSoundTest, PauseThenPlayResumesWhereItStopped)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kNotify, false);
    // Moves device 1 forward by 300, so the test can check that the position survives the pause.
    media.Advance(1, 300);
    player.Pause();
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_EQ(player.m_nDeviceId, 1u);
    // The player keeps device 1 through the pause, so this Play sends only "Play 1", with no new
    // Open or Length.
    player.Play(kNotify, false);
    EXPECT_TRUE(player.m_bPlaying);
    EXPECT_EQ(media.devices.at(1).position, 300u);
    EXPECT_TRUE(media.devices.at(1).playing);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1", "Pause 1", "Play 1"}));
}

TEST_F(MciSoundTest, RewindThenPlayStartsFromTheBeginningOnTheSameDevice)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kNotify, false);
    media.Advance(1, 300);
    // Rewind sends Stop then Seek and leaves the position at 0. It keeps device 1 open, so the
    // next Play needs no reopen.
    player.Rewind(kNotify);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_EQ(media.devices.at(1).position, 0u);
    player.Play(kNotify, false);
    EXPECT_TRUE(player.m_bPlaying);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1", "Stop 1", "Seek 1", "Play 1"}));
}

TEST_F(MciSoundTest, StopThenPlayOpensTheFileAgain)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kNotify, false);
    // Stop closes the device and sets m_nDeviceId to 0. The next Play must therefore open the file
    // again, as device 2, and measure it again.
    player.Stop();
    EXPECT_EQ(player.m_nDeviceId, 0u);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_TRUE(media.devices.empty());
    player.Play(kNotify, false);
    EXPECT_EQ(player.m_nDeviceId, 2u);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1", "Stop 1", "Close 1",
                                  "Open m.mp3 MPEGVideo", "Length 2", "Play 2"}));
    // Stopping a closed player sends nothing.
    player.Stop();
    // The first Stop adds "Stop 2" and "Close 2", bringing the count from 8 to 10. This second
    // Stop adds nothing.
    player.Stop();
    EXPECT_EQ(media.calls.size(), 10u);
}

TEST_F(MciSoundTest, AFailedPlayClosesTheDeviceAndTheNextPlayOpensItAgain)
{
    media.failPlay = true;
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    // With loop set, the player enters g_LoopingPlayers before the play fails. The failed "Play 1"
    // is followed by "Close 1" with no "Stop 1".
    player.Play(kNotify, true);
    EXPECT_EQ(player.m_nDeviceId, 0u);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_TRUE(media.devices.empty());
    EXPECT_EQ(g_LoopingPlayers, (std::vector<CMCI_Sound*>{&player})) << "a looping play is listed even when it fails";
    media.failPlay = false;
    player.Play(kNotify, false);
    EXPECT_TRUE(player.m_bPlaying);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1", "Close 1", "Open m.mp3 MPEGVideo",
                                  "Length 2", "Play 2"}));
}

TEST_F(MciSoundTest, PlayWhilePlayingOnlyTakesTheNewNotifyWindow)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kFrameWindow, false);
    // A Play on a player that is already playing sends nothing to the backend. It only replaces
    // m_hNotifyWnd, here with the view window.
    player.Play(kViewWindow, false);
    EXPECT_EQ(player.m_hNotifyWnd, kViewWindow);
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1"}));
    EXPECT_TRUE(media.notifications.empty());
}

TEST_F(MciSoundTest, OpeningAnOpenPlayerClosesItsOwnDeviceFirst)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kNotify, false);
    player.m_strFile = "other.wav";
    // Open on a player that holds device 1 first sends Stop and Close for that device. The new
    // file then opens as device 2, not playing, so the backend still holds only one device.
    player.Open(false);
    EXPECT_EQ(player.m_nDeviceId, 2u);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_EQ(media.devices.size(), 1u) << "no device is left open without its player knowing it";
    EXPECT_EQ(media.calls, (Calls{"Open m.mp3 MPEGVideo", "Length 1", "Play 1", "Stop 1", "Close 1",
                                  "Open other.wav WaveAudio", "Length 2"}));
}

TEST_F(MciSoundTest, StopAllStopsTheListedPlayersInOrderAndEmptiesTheLists)
{
    CMCI_Sound first, second, looping;
    first.m_strFile = "1.wav";
    second.m_strFile = "2.wav";
    looping.m_strFile = "3.wav";
    // Open(true) lists first and second in g_OpenPlayers, and a looping Play lists the third
    // player in g_LoopingPlayers. Each player appears in just one list here.
    first.Open(true);
    second.Open(true);
    looping.Play(kNotify, true);
    EXPECT_EQ(g_OpenPlayers, (std::vector<CMCI_Sound*>{&first, &second}));
    EXPECT_EQ(g_LoopingPlayers, (std::vector<CMCI_Sound*>{&looping}));
    media.calls.clear();
    // StopAll handles g_OpenPlayers in order, then g_LoopingPlayers, with Stop then Close for each
    // device, and empties both lists.
    CMCI_Sound::StopAll();
    EXPECT_EQ(media.calls, (Calls{"Stop 1", "Close 1", "Stop 2", "Close 2", "Stop 3", "Close 3"}));
    EXPECT_TRUE(g_OpenPlayers.empty());
    EXPECT_TRUE(g_LoopingPlayers.empty());
    EXPECT_TRUE(media.devices.empty());
}

TEST_F(MciSoundTest, ADestroyedPlayerClosesItsDeviceAndLeavesBothLists)
{
    CMCI_Sound stays;
    stays.m_strFile = "keep.wav";
    stays.Open(true);
    {
        auto player = std::make_unique<CMCI_Sound>();
        player->m_strFile = "m.mp3";
        player->Open(true);
        // Two looping plays of the same player leave one entry in g_LoopingPlayers, as the size
        // check below shows.
        player->Play(kNotify, true);
        player->Play(kNotify, true);
        EXPECT_EQ(g_OpenPlayers.size(), 2u);
        EXPECT_EQ(g_LoopingPlayers.size(), 1u);
    }
    // Leaving the scope destroys the player, which closes its device and removes it from both
    // lists. Only the untouched "keep.wav" device stays open.
    EXPECT_EQ(g_OpenPlayers, (std::vector<CMCI_Sound*>{&stays}));
    EXPECT_TRUE(g_LoopingPlayers.empty());
    EXPECT_EQ(media.devices.size(), 1u);
    CMCI_Sound::StopAll();
    EXPECT_TRUE(media.devices.empty());
}

TEST_F(MciSoundTest, HaltingAPlayingDeviceAbortsItsNotification)
{
    CMCI_Sound player;
    player.m_strFile = "m.mp3";
    player.Play(kNotify, false);
    // Pausing the device while it plays makes the fake backend record one MCI_NOTIFY_ABORTED for
    // device 1, sent to the window Play was given.
    player.Pause();
    EXPECT_EQ(media.notifications,
              (std::vector<FakeMediaBackend_t::Notification_t>{{kNotify, MCI_NOTIFY_ABORTED, 1}}));
}

// Gives every saved setting a value that differs from a new player's, so a field that is lost or
// swapped shows up in the comparisons.
CMCI_Sound& Filled(CMCI_Sound& player)
{
    player.m_strFile = "Sound\\1a2b34c.mp3";
    player.m_nOptionA = -5;
    player.m_nLoopMode = 2;
    player.m_nVolume = 40;
    player.m_wOptionB = 0xBEEF;
    player.m_dwLength = 123456;
    return player;
}

TEST_F(MciSoundTest, SettingsGoThroughTheArchiveAndBack)
{
    CMCI_Sound source;
    source.m_strFile = "m.mp3";
    // The player is opened and playing before it is saved, so the check on the loaded player below
    // shows that none of that state is written.
    source.Play(kNotify, false);
    Filled(source);
    CArchive out;
    source.SerializeSettings(out, 0);
    // The expected 33 bytes, all little-endian, in this order. First a 4-byte length of 17, then
    // the 17 characters of the name with no terminator. Then m_nOptionA as 4 bytes (-5 is FB FF FF
    // FF), one byte each for loop mode 2 and volume 40, and m_wOptionB as EF BE. Last, the length
    // 123456 = 0x0001E240 as 40 E2 01 00.
    const std::vector<uint8_t> expected = {17, 0, 0, 0, 'S', 'o', 'u', 'n', 'd', '\\', '1', 'a', '2', 'b', '3', '4', 'c',
                                           '.', 'm', 'p', '3', 0xFB, 0xFF, 0xFF, 0xFF, 2, 40, 0xEF, 0xBE,
                                           0x40, 0xE2, 0x01, 0x00};
    EXPECT_EQ(out.GetBytes(), expected);

    CMCI_Sound loaded;
    CArchive in(out.GetBytes());
    loaded.SerializeSettings(in, 0);
    EXPECT_EQ(loaded.m_strFile, source.m_strFile);
    EXPECT_EQ(loaded.m_nOptionA, -5);
    EXPECT_EQ(loaded.m_nLoopMode, 2);
    EXPECT_EQ(loaded.m_nVolume, 40);
    EXPECT_EQ(loaded.m_wOptionB, 0xBEEF);
    EXPECT_EQ(loaded.m_dwLength, 123456u);
    // Device, playing state and notify window are not settings: a loaded player is closed.
    EXPECT_EQ(loaded.m_nDeviceId, 0u);
    EXPECT_FALSE(loaded.m_bPlaying);
    EXPECT_EQ(loaded.m_hNotifyWnd, kNoWindow);
}

TEST_F(MciSoundTest, AStoredVolumeOfZeroIsReadAsOneHundred)
{
    // The volume is saved as one byte. Reading turns 0 into 100, and 255 comes back unchanged.
    for (uint8_t stored : {uint8_t(0), uint8_t(1), uint8_t(100), uint8_t(255)})
    {
        CMCI_Sound source;
        source.m_nVolume = stored;
        CArchive out;
        source.SerializeSettings(out, 0);
        CMCI_Sound loaded;
        // 7 matches none of the stored values, so the result must come from the archive.
        loaded.m_nVolume = 7;
        CArchive in(out.GetBytes());
        loaded.SerializeSettings(in, 0);
        EXPECT_EQ(loaded.m_nVolume, stored == 0 ? 100 : stored);
    }
}

TEST_F(MciSoundTest, ADamagedArchiveThrowsAndChangesNothing)
{
    CMCI_Sound source;
    Filled(source);
    CArchive out;
    source.SerializeSettings(out, 0);
    auto bytes = out.GetBytes();

    // The cuts end the archive at its start, inside the name's length, inside the name and inside
    // the final length field. Each read throws and leaves the defaults: an empty name and volume
    // 100.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), bytes.size() - 1})
    {
        CMCI_Sound loaded;
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut)));
        EXPECT_THROW(loaded.SerializeSettings(in, 0), CArchiveException) << cut;
        EXPECT_EQ(loaded.m_strFile, "");
        EXPECT_EQ(loaded.m_nVolume, 100);
    }
    // A string length larger than the archive is refused before anything is allocated.
    auto huge = bytes;
    // Byte 3 is the high byte of the little-endian name length. It turns 17 into 0x7F000011, far
    // beyond the 33 bytes present.
    huge[3] = 0x7F;
    CMCI_Sound loaded;
    CArchive in(huge);
    EXPECT_THROW(loaded.SerializeSettings(in, 0), CArchiveException);
}

TEST_F(MciSoundTest, CopyFromTakesOnlyWhatDiffersFromTheReference)
{
    CMCI_Sound reference;
    CMCI_Sound source;
    Filled(source);

    // Source equal to reference: nothing changes.
    CMCI_Sound target;
    Filled(target);
    target.m_strFile = "mine.wav";
    target.m_nVolume = 3;
    // With source and reference the same object no field differs, so the target keeps its own name
    // and volume.
    target.CopyFrom(&source, &source);
    EXPECT_EQ(target.m_strFile, "mine.wav");
    EXPECT_EQ(target.m_nVolume, 3);
    EXPECT_EQ(target.m_nOptionA, -5);

    // Only the volume differs from the reference: only the volume is taken.
    CMCI_Sound louder;
    louder.m_nVolume = 90;
    CMCI_Sound plain;
    plain.m_strFile = "keep.mp3";
    plain.m_nLoopMode = 2;
    // louder differs from a new player only in volume (90 against the default 100). Only the
    // volume is copied; the name and loop mode of plain stay.
    plain.CopyFrom(&louder, &reference);
    EXPECT_EQ(plain.m_nVolume, 90);
    EXPECT_EQ(plain.m_strFile, "keep.mp3");
    EXPECT_EQ(plain.m_nLoopMode, 2);

    // File names compare with their letter case.
    CMCI_Sound upper;
    upper.m_strFile = "MUSIC.MP3";
    CMCI_Sound lower;
    lower.m_strFile = "music.mp3";
    CMCI_Sound named;
    named.CopyFrom(&upper, &lower);
    EXPECT_EQ(named.m_strFile, "MUSIC.MP3");

    // Everything differs: everything but the length is taken.
    CMCI_Sound copy;
    // Every setting of source differs from a new reference and is copied except m_dwLength, which
    // the copy never takes and which stays 0.
    copy.CopyFrom(&source, &reference);
    EXPECT_EQ(copy.m_strFile, source.m_strFile);
    EXPECT_EQ(copy.m_nOptionA, source.m_nOptionA);
    EXPECT_EQ(copy.m_nLoopMode, source.m_nLoopMode);
    EXPECT_EQ(copy.m_nVolume, source.m_nVolume);
    EXPECT_EQ(copy.m_wOptionB, source.m_wOptionB);
    EXPECT_EQ(copy.m_dwLength, 0u);
}

}  // namespace
