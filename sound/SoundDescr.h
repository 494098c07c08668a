#pragma once
// SoundDescr_t: one sound description, read from a text file of key=value lines, and the wave it
// names once loaded into memory (the file's bytes, or a PCM blob made from an MS-ADPCM wave).
//
// A description may have a parent whose wave it shares: then the name, wave name, format, data
// and decoded flag are the parent's, and reading and loading are done on the parent. The
// parameter record is always the description's own.

#include "core/Math.h"
#include "core/StringUtil.h"
#include "platform/audio/Ds3D.h"
#include "sound/SoundGroup.h"

#include <cstdint>
#include <memory>
#include <string>

class Storage_t;
class StorageFile_t;

// Flag bits of a description, set by the keys of the same names.
enum SoundDescrFlag_e : uint32_t
{
    SoundFlagIs3D = 0x01,
    SoundFlagIsStreamed = 0x02,
    SoundFlagIsLoop = 0x04,
    SoundFlagPlayOnStart = 0x08,
    SoundFlagPlayIfPlay = 0x10,
    SoundFlagLoadOnStart = 0x20,
    SoundFlagDelAfterPlay = 0x40,
    SoundFlagMuteAfterMaxDistance = 0x80,
};

// The wave's file format, known once the file has been opened.
enum SoundFormat_e : int32_t
{
    SoundFormatWav = 0,
    SoundFormatOgg = 1,
    SoundFormatNone = 2,
};

// What the manager reads when it makes a sound of the description.
struct SoundDescrParams_t
{
    // Not the device's own defaults: cone (0, 1, 0), distances 0.1 to 15.
    SoundDescrParams_t();

    DS3DBUFFER ds3d{};
    uint32_t flags = 0;
    int32_t volume = 0;           // hundredths of a decibel
    int32_t groupAttenuation = 0; // hundredths of a decibel, set before every play
    int32_t group = SoundGroupNone;
};

class SoundDescr_t
{
public:
    explicit SoundDescr_t(SoundDescr_t* parent = nullptr) : m_pParent(parent) {}
    virtual ~SoundDescr_t();
    SoundDescr_t(const SoundDescr_t&) = delete;
    SoundDescr_t& operator=(const SoundDescr_t&) = delete;

    // Frees the name, the wave name and the data.
    void Clear();
    // Reads a description file (the whole file, once); loads the wave at once with LoadOnStart.
    // True when the last Group line named a group. A description that shows damage (a byte no text
    // holds, a last line cut off) is named once in the log and read as far as it goes. Storage errors
    // pass through.
    bool Read(StorageFile_t* file);
    // Finds the wave (".ogg" first, then ".wav") in its storage and loads it; a wave that is not
    // there leaves no data. A wave file that is missing, unreadable or damaged (sound/WaveDamage.h) is
    // named in the log once. Storage errors pass through.
    void LoadWave();
    // Reads an open wave file into data; an MS-ADPCM WAV becomes a PCM blob (no data when it
    // cannot be decoded). With reportAs, a file read short, damaged or not decodable is named in the
    // log under that name (once), the format being the one set before.
    void LoadData(StorageFile_t* file, const std::string& reportAs = std::string());

    SoundDescrParams_t* GetParams() { return &m_Params; }
    const SoundDescrParams_t* GetParams() const { return &m_Params; }
    int32_t GetGroup() const { return m_Params.group; }
    bool Is3D() const { return m_Params.flags & SoundFlagIs3D; }
    bool IsStreamed() const { return m_Params.flags & SoundFlagIsStreamed; }
    bool IsLoop() const { return m_Params.flags & SoundFlagIsLoop; }
    bool IsLoadOnStart() const { return m_Params.flags & SoundFlagLoadOnStart; }
    bool IsDelAfterPlay() const { return m_Params.flags & SoundFlagDelAfterPlay; }
    bool IsMuteAfterMaxDistance() const { return m_Params.flags & SoundFlagMuteAfterMaxDistance; }
    void SetPosition(const Math::Vector3_t& position);
    int32_t GetMinTime() const { return m_MinTime; }
    int32_t GetMaxTime() const { return m_MaxTime; }

    // Null until read (name) or when the file names none (wave name).
    const char* GetName() const { return Wave().m_Name.get(); }
    const char* GetWaveName() const { return Wave().m_WaveName.get(); }
    int32_t GetFormat() const { return Wave().m_Format; }
    void SetFormat(int32_t format) { Wave().m_Format = format; }
    // Null while not loaded.
    const uint8_t* GetData() const { return Wave().m_Data.get(); }
    uint32_t GetDataSize() const { return Wave().m_DataSize; }
    bool IsDecoded() const { return Wave().m_Decoded; }

private:
    SoundDescr_t& Wave() { return m_pParent ? *m_pParent : *this; }
    const SoundDescr_t& Wave() const { return m_pParent ? *m_pParent : *this; }
    // One line of a description file; `groupSeen` follows the Group lines.
    void ReadLine(char* line, int32_t& groupSeen);

    SoundDescr_t* m_pParent = nullptr;
    OwnedText_t m_Name;
    OwnedText_t m_WaveName;
    SoundDescrParams_t m_Params;
    int32_t m_MinTime = 0;
    int32_t m_MaxTime = 0;
    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_DataSize = 0;
    int32_t m_Format = SoundFormatNone;
    bool m_Decoded = false;
};

// The name a file of a sound storage is named by in the log: the storage's folder and the file's name.
std::string SoundFilePath(Storage_t* storage, const std::string& name);

// Names the wave's file missing when neither "<wave>.ogg" nor "<wave>.wav" is in storage.
void ReportMissingWave(Storage_t* storage, const char* wave);
