#pragma once
// The player of one sound or video file: a wave, MIDI, MP3 or WMA sound, or an AVI video, played as a
// device of the media player. The frame owns one, the player of the intro video and of the music. Its
// playback settings can be written to and read from an archive, and copied from another player.

#include "platform/media/MciNotify.h"
#include "platform/window/WindowLayer.h"
#include "shell/Archive.h"
#include "shell/FramePlayer.h"

#include <cstdint>
#include <string>
#include <vector>

// File types, from the final extension of the file name (in any letter case).
inline constexpr int kMciFileWave = 0;
inline constexpr int kMciFileMidi = 1;
inline constexpr int kMciFileMp3 = 2;
inline constexpr int kMciFileWma = 3;
inline constexpr int kMciFileAvi = 4;
inline constexpr int kMciFileOther = 100;

// The type of a file by the extension of its name: ".wav", ".mid", ".mp3", ".wma" or ".avi"; anything else,
// a name without an extension, and a dot in a folder name give kMciFileOther.
int MciFileType(const std::string& file);

class CMCI_Sound : public CFramePlayer
{
public:
    CMCI_Sound();
    // Stops and closes its device and leaves both player lists.
    ~CMCI_Sound() override;
    CMCI_Sound(const CMCI_Sound&) = delete;
    CMCI_Sound& operator=(const CMCI_Sound&) = delete;

    // Opens m_strFile as a device (nothing when the name is empty); registerPlayer enters the player in
    // g_OpenPlayers when the device opened. A device that was open is closed first. A sound or video file
    // that does not open is named in the log (once per file and cause) and m_bFileRefused set.
    void Open(bool registerPlayer);
    // Plays from the current position with a notification to notifyWnd at the end, opening the file when
    // no device is open; loop enters the player in g_LoopingPlayers. A playing player only takes the new
    // notify window.
    void Play(WindowHandle_t notifyWnd, bool loop);
    // Stops and closes the device.
    void Stop() override;
    // Halts at the current position; Play continues from there.
    void Pause() override;
    bool IsDeviceOpen() const override { return m_nDeviceId != 0; }
    // Halts and goes back to the start; the device stays open.
    void Rewind(WindowHandle_t notifyWnd);
    // Stops every player of g_OpenPlayers, then of g_LoopingPlayers, and empties both lists.
    static void StopAll();

    // Writes or reads the settings: file name, m_nOptionA, m_nLoopMode, m_nVolume, m_wOptionB, m_dwLength.
    // A volume of 0 read from an archive becomes 100. The second argument is not used.
    virtual void SerializeSettings(CArchive& ar, int unused);
    // Takes each setting (file name, m_nOptionA, m_nLoopMode, m_nVolume, m_wOptionB) from source where it
    // differs from reference's.
    virtual void CopyFrom(const CMCI_Sound* source, const CMCI_Sound* reference);

    std::string m_strFile;                   // full path of the file
    WindowHandle_t m_hNotifyWnd = kNoWindow; // receives the end-of-play notification; set by Play
    int32_t m_nOptionA = 1;                  // stored, loaded and copied; nothing acts on it
    uint8_t m_nLoopMode = 1;                 // 2: start again from the beginning when playback ends
    uint8_t m_nVolume = 100;                 // percent; stored, loaded and copied, never sent to the device
    uint16_t m_wOptionB = 1;                 // stored, loaded and copied; nothing acts on it
    MciDeviceId_t m_nDeviceId = 0;           // the open device; 0 = not open
    bool m_bPlaying = false;                 // started and not stopped, paused or rewound since
    bool m_bFileRefused = false;             // the last open failed on the file itself (already logged)
    uint32_t m_dwLength = 0;                 // playing time in milliseconds, measured at the open
};

// Players opened with registration, and players started with looping, in order (duplicates allowed). The
// lists do not own their players; a player leaves both when it is destroyed.
extern std::vector<CMCI_Sound*> g_OpenPlayers;
extern std::vector<CMCI_Sound*> g_LoopingPlayers;

// Opens a file as the device of its type (a video shows in the program's window); 0 on failure.
MciDeviceId_t OpenMciDevice(const std::string& file, int fileType);
// The playing time of a device in milliseconds; 0 on failure.
uint32_t GetMciLength(MciDeviceId_t device);
