#include "shell/MCI_Sound.h"

#include "core/DataFileReport.h"
#include "platform/media/MediaBackend.h"

#include <algorithm>
#include <cctype>

std::vector<CMCI_Sound*> g_OpenPlayers;
std::vector<CMCI_Sound*> g_LoopingPlayers;

int MciFileType(const std::string& file)
{
    // Only the last dot of the file's own name counts: a folder called "games.avi" makes no video.
    const size_t nameStart = file.find_last_of("/\\");
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return kMciFileOther;
    std::string extension = file.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".WAV")
        return kMciFileWave;
    if (extension == ".MID")
        return kMciFileMidi;
    if (extension == ".MP3")
        return kMciFileMp3;
    if (extension == ".WMA")
        return kMciFileWma;
    if (extension == ".AVI")
        return kMciFileAvi;
    return kMciFileOther;
}

MciDeviceId_t OpenMciDevice(const std::string& file, int fileType)
{
    const char* deviceType = "";
    switch (fileType)
    {
    case kMciFileWave:
        deviceType = kMciWaveAudio;
        break;
    case kMciFileMidi:
        deviceType = kMciSequencer;
        break;
    case kMciFileMp3:
    case kMciFileWma:
    case kMciFileAvi:
        deviceType = kMciMpegVideo;
        break;
    default:
        break;
    }
    // A video covers the screen in the program's own window while its device is open.
    return GetMediaBackend().Open(file, deviceType, fileType == kMciFileAvi);
}

uint32_t GetMciLength(MciDeviceId_t device)
{
    uint32_t length = 0;
    if (device == 0 || !GetMediaBackend().GetLength(device, length))
        return 0;
    return length;
}

CMCI_Sound::CMCI_Sound() = default;

CMCI_Sound::~CMCI_Sound()
{
    m_bPlaying = false;
    if (m_nDeviceId != 0)
    {
        GetMediaBackend().Stop(m_nDeviceId);
        GetMediaBackend().Close(m_nDeviceId);
        m_nDeviceId = 0;
    }
    m_hNotifyWnd = kNoWindow;
    std::erase(g_OpenPlayers, this);
    std::erase(g_LoopingPlayers, this);
}

void CMCI_Sound::Open(bool registerPlayer)
{
    if (m_strFile.empty())
        return;
    if (m_nDeviceId != 0)
    {
        // The player's own device is closed before anything else, so it is never left open unnamed.
        Stop();
        StopAll();
    }
    const int type = MciFileType(m_strFile);
    m_nDeviceId = OpenMciDevice(m_strFile, type);
    // Files of a type with a device that do not open are missing, unreadable or damaged; the music is tried
    // again and again, and is named once.
    m_bFileRefused = m_nDeviceId == 0 && type != kMciFileMidi && type != kMciFileOther;
    if (m_bFileRefused) {
        std::string reason = GetMediaBackend().GetLastError();
        const std::string prefix = "\"" + m_strFile + "\": ";
        if (reason.rfind(prefix, 0) == 0)
            reason.erase(0, prefix.size());
        ReportDataFileFault(m_strFile, reason);
    }
    if (m_nDeviceId != 0 && registerPlayer)
        g_OpenPlayers.push_back(this);
    m_dwLength = GetMciLength(m_nDeviceId);
}

void CMCI_Sound::Play(WindowHandle_t notifyWnd, bool loop)
{
    m_hNotifyWnd = notifyWnd;
    if (m_nDeviceId == 0)
        Open(false);
    if (m_nDeviceId == 0 || m_bPlaying)
        return;
    if (GetMediaBackend().Play(m_nDeviceId, static_cast<MediaWindow_t>(m_hNotifyWnd)))
    {
        m_bPlaying = true;
    }
    else
    {
        GetMediaBackend().Close(m_nDeviceId);
        m_nDeviceId = 0;
    }
    if (loop)
        g_LoopingPlayers.push_back(this);
}

void CMCI_Sound::Stop()
{
    if (m_nDeviceId == 0)
        return;
    GetMediaBackend().Stop(m_nDeviceId);
    GetMediaBackend().Close(m_nDeviceId);
    m_nDeviceId = 0;
    m_bPlaying = false;
}

void CMCI_Sound::Pause()
{
    if (m_nDeviceId == 0)
        return;
    GetMediaBackend().Pause(m_nDeviceId);
    m_bPlaying = false;
}

void CMCI_Sound::Rewind(WindowHandle_t)
{
    // Without a device both commands fail, as their results are not used.
    GetMediaBackend().Stop(m_nDeviceId);
    GetMediaBackend().SeekToStart(m_nDeviceId);
    m_bPlaying = false;
}

void CMCI_Sound::StopAll()
{
    for (std::vector<CMCI_Sound*>* list : {&g_OpenPlayers, &g_LoopingPlayers})
    {
        std::vector<CMCI_Sound*> players;
        players.swap(*list);
        for (CMCI_Sound* player : players)
            player->Stop();
    }
}

void CMCI_Sound::SerializeSettings(CArchive& ar, int)
{
    if (ar.IsStoring())
    {
        ar << m_strFile << m_nOptionA << m_nLoopMode << m_nVolume << m_wOptionB << m_dwLength;
        return;
    }
    // Read into locals first: a damaged archive throws and leaves the player as it was.
    std::string file;
    int32_t optionA = 0;
    uint8_t loopMode = 0;
    uint8_t volume = 0;
    uint16_t optionB = 0;
    uint32_t length = 0;
    ar >> file >> optionA >> loopMode >> volume >> optionB >> length;
    m_strFile = std::move(file);
    m_nOptionA = optionA;
    m_nLoopMode = loopMode;
    m_nVolume = volume == 0 ? 100 : volume;
    m_wOptionB = optionB;
    m_dwLength = length;
}

void CMCI_Sound::CopyFrom(const CMCI_Sound* source, const CMCI_Sound* reference)
{
    if (source->m_strFile != reference->m_strFile)
        m_strFile = source->m_strFile;
    if (source->m_nOptionA != reference->m_nOptionA)
        m_nOptionA = source->m_nOptionA;
    if (source->m_nLoopMode != reference->m_nLoopMode)
        m_nLoopMode = source->m_nLoopMode;
    if (source->m_nVolume != reference->m_nVolume)
        m_nVolume = source->m_nVolume;
    if (source->m_wOptionB != reference->m_wOptionB)
        m_wOptionB = source->m_wOptionB;
}
