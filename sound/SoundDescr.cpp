#include "sound/SoundDescr.h"

#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "core/TextFileDamage.h"
#include "core/TextLineReader.h"
#include "platform/fs/ResolvePath.h"
#include "platform/audio/WaveFormat.h"
#include "sound/AdpcmBlob.h"
#include "sound/SoundStorages.h"
#include "sound/WaveDamage.h"
#include "storage/DirStorage.h"
#include "storage/Storage.h"
#include "storage/StorageFile.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

// A whole number as atol reads it (blanks, a sign, decimal digits up to the first other
// character; none gives 0), held to 32 bits instead of overflowing.
int32_t WholeNumber(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A number as atof reads it, whatever the program's locale: a decimal point is always ".".
float Number(const char* text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c ? strtof_l(text, nullptr, c) : std::strtof(text, nullptr);
}

// Up to three numbers separated by ","; empty pieces do not count, missing ones leave their
// coordinate, a fourth is ignored.
void NumberList(const char* text, D3DVECTOR& v)
{
    float* coords[3] = {&v.x, &v.y, &v.z};
    int index = 0;
    const char* p = text;
    while (*p && index < 3) {
        const char* end = std::strchr(p, ',');
        const size_t length = end ? size_t(end - p) : std::strlen(p);
        if (length > 0)
            *coords[index++] = Number(std::string(p, length).c_str());
        if (!end)
            break;
        p = end + 1;
    }
}

bool KeyIs(const char* key, const char* name)
{
    return CompareNoCase(key, name) == 0;
}

// Closes a storage's file when the scope ends, also when an error leaves it.
class OpenWave_t
{
public:
    OpenWave_t(Storage_t* storage, StorageFile_t* file) : m_pStorage(storage), m_pFile(file) {}
    ~OpenWave_t()
    {
        try {
            m_pStorage->CloseFile(&m_pFile);
        } catch (...) {
            // A file that cannot be closed while an error is on its way out is let go.
        }
    }
    OpenWave_t(const OpenWave_t&) = delete;
    OpenWave_t& operator=(const OpenWave_t&) = delete;

private:
    Storage_t* m_pStorage;
    StorageFile_t* m_pFile;
};

const struct
{
    const char* key;
    uint32_t bit;
} kFlagKeys[] = {
    {"Is3D", SoundFlagIs3D},
    {"IsStreamed", SoundFlagIsStreamed},
    {"IsLoop", SoundFlagIsLoop},
    {"PlayOnStart", SoundFlagPlayOnStart},
    {"PlayIfPlay", SoundFlagPlayIfPlay},
    {"LoadOnStart", SoundFlagLoadOnStart},
    {"DelAfterPlay", SoundFlagDelAfterPlay},
    {"MuteAfterMaxDistance", SoundFlagMuteAfterMaxDistance},
};

} // namespace

SoundDescrParams_t::SoundDescrParams_t()
{
    ds3d.dwSize = 64;
    ds3d.dwInsideConeAngle = 0;
    ds3d.dwOutsideConeAngle = 360;
    ds3d.vConeOrientation = D3DVECTOR{0.0f, 1.0f, 0.0f};
    ds3d.lConeOutsideVolume = 0;
    ds3d.flMinDistance = 0.1f;
    ds3d.flMaxDistance = 15.0f;
    ds3d.dwMode = DS3DMODE_NORMAL;
}

SoundDescr_t::~SoundDescr_t()
{
    Clear();
}

void SoundDescr_t::Clear()
{
    m_Name.reset();
    m_WaveName.reset();
    m_Data.reset();
    m_DataSize = 0;
}

void SoundDescr_t::SetPosition(const Math::Vector3_t& position)
{
    m_Params.ds3d.vPosition = D3DVECTOR{position.x, position.y, position.z};
}

void SoundDescr_t::ReadLine(char* line, int32_t& groupSeen)
{
    char* equals = std::strchr(line, '=');
    if (!equals)
        return;
    *equals = '\0';
    const char* key = TrimBlanks(line);
    const char* value = TrimBlanks(equals + 1);
    DS3DBUFFER& d = m_Params.ds3d;

    if (KeyIs(key, "Position"))
        NumberList(value, d.vPosition);
    else if (KeyIs(key, "InsideConeAngle"))
        d.dwInsideConeAngle = static_cast<uint32_t>(WholeNumber(value));
    else if (KeyIs(key, "OutsideConeAngle"))
        d.dwOutsideConeAngle = static_cast<uint32_t>(WholeNumber(value));
    else if (KeyIs(key, "ConeOrientation"))
        NumberList(value, d.vConeOrientation);
    else if (KeyIs(key, "ConeOutsideVolume"))
        d.lConeOutsideVolume = WholeNumber(value);
    else if (KeyIs(key, "MinDistance"))
        d.flMinDistance = Number(value);
    else if (KeyIs(key, "MaxDistance"))
        d.flMaxDistance = Number(value);
    else if (KeyIs(key, "Volume"))
        m_Params.volume = WholeNumber(value);
    else if (KeyIs(key, "WaveName")) {
        if (*value)
            m_WaveName.reset(DupString(value));
    } else if (KeyIs(key, "Mode"))
        d.dwMode = static_cast<uint32_t>(WholeNumber(value));
    else if (KeyIs(key, "Group"))
        groupSeen = m_Params.group = SoundGroupFromName(value);
    else if (KeyIs(key, "MinTime"))
        m_MinTime = WholeNumber(value);
    else if (KeyIs(key, "MaxTime"))
        m_MaxTime = WholeNumber(value);
    else {
        // Flags are only ever set; every other key is ignored.
        for (const auto& f : kFlagKeys)
            if (KeyIs(key, f.key)) {
                if (WholeNumber(value) != 0)
                    m_Params.flags |= f.bit;
                break;
            }
    }
}

bool SoundDescr_t::Read(StorageFile_t* file)
{
    if (m_pParent)
        return m_pParent->Read(file);
    int32_t groupSeen = SoundGroupNone;
    Clear();
    const uint32_t size = SizeChecked(&file);
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size ? size : 1]);
    uint32_t got = 0;
    if (bytes)
        ReadChecked(&file, bytes.get(), size, &got);
    // Only the bytes read are text: a file that shrank since it was measured leaves the rest unset.
    if (file->GetStorage() && bytes) {
        const std::string damage = TextFileDamage(std::string_view(bytes.get(), got));
        if (!damage.empty())
            ReportDataFile(SoundFilePath(file->GetStorage(), file->GetName()), DataFault_e::Damaged, damage);
    }
    TextLineReader_t reader(bytes.get(), got);
    while (char* line = reader.NextLine())
        ReadLine(line, groupSeen);
    m_Name.reset(DupString(file->GetName()));
    if (IsLoadOnStart())
        LoadWave();
    return groupSeen != SoundGroupNone;
}

void SoundDescr_t::LoadWave()
{
    if (m_pParent) {
        m_pParent->LoadWave();
        return;
    }
    Storage_t* storage = m_Params.group == SoundGroupDialog ? SoundGetDialogStorage() : SoundGetWaveStorage();
    const char* wave = GetWaveName();
    StorageFile_t* file = nullptr;
    std::string name;
    if (storage && wave) {
        const std::string ogg = std::string(wave) + ".ogg";
        const std::string wav = std::string(wave) + ".wav";
        if (storage->TestFilePresent(ogg)) {
            name = ogg;
            file = storage->OpenFile(ogg, 0);
            SetFormat(SoundFormatOgg);
        } else if (storage->TestFilePresent(wav)) {
            name = wav;
            file = storage->OpenFile(wav, 0);
            SetFormat(SoundFormatWav);
        }
    }
    if (!file) {
        // Tried again at every play of the sound: each file is named once.
        if (!storage || !wave)
            ConsoleWarningF("Cannot load wave, description <<%s>> wave <<%s>>", GetName() ? GetName() : "",
                            wave ? wave : "");
        else if (name.empty())
            ReportMissingWave(storage, wave);
        else
            ReportDataFile(SoundFilePath(storage, name), DataFault_e::Unreadable, "the sound folder does not open it");
        return;
    }
    OpenWave_t open(storage, file);
    LoadData(file, SoundFilePath(storage, name));
}

std::string SoundFilePath(Storage_t* storage, const std::string& name)
{
    // The folder and the file as they lie on disk: a storage keeps its own path and the names of its files
    // in lower case, with backslashes.
    const auto* dir = dynamic_cast<const DirStorage_t*>(storage);
    std::string folder = dir ? dir->GetNativeDir() : std::string(storage->GetPath());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return FsResolvePath(folder + name);
}

void ReportMissingWave(Storage_t* storage, const char* wave)
{
    // Either file would do, so the line names both: the Ogg first, as it is looked for first.
    ReportDataFile(SoundFilePath(storage, std::string(wave) + ".ogg"), DataFault_e::Missing,
                   "no \"" + std::string(wave) + ".wav\" either");
}

void SoundDescr_t::LoadData(StorageFile_t* file, const std::string& reportAs)
{
    if (m_pParent) {
        m_pParent->LoadData(file, reportAs);
        return;
    }
    m_Data.reset();
    m_DataSize = 0;
    const uint32_t size = file->GetSize();
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!data)
        return;
    uint32_t got = 0;
    ReadChecked(&file, data.get(), size, &got);
    bool damaged = false;
    if (!reportAs.empty()) {
        const std::string damage = got < size ? std::string() : WaveDamage(data.get(), got, GetFormat());
        damaged = got < size || !damage.empty();
        if (got < size)
            ReportDataFile(reportAs, DataFault_e::Unreadable, "read short");
        else if (damaged)
            ReportDataFile(reportAs, DataFault_e::Damaged, damage);
    }
    // Byte 20 is the low byte of a canonical WAV file's format tag: 2 is MS-ADPCM, decoded once
    // here so that playing it only copies samples.
    if (got >= 21 && data[20] == WAVE_FORMAT_ADPCM) {
        m_Decoded = true;
        uint32_t blobSize = 0;
        m_Data = DecodeAdpcmToPcmBlob(data.get(), got, &blobSize);
        m_DataSize = m_Data ? blobSize : 0;
        if (!m_Data && !reportAs.empty() && !damaged)
            ReportDataFile(reportAs, DataFault_e::Damaged, "its MS-ADPCM samples cannot be decoded");
        return;
    }
    m_Data = std::move(data);
    m_DataSize = got;
}
