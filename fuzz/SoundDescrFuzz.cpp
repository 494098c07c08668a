// Sound description files: any bytes read line by line into a description that is valid exactly when
// its last Group line names a group; loading a wave it names never reaches past the engine's storages.
#include "fuzz/FuzzTarget.h"

#include <memory>

#include "sound/SoundDescr.h"
#include "storage/StorageFile.h"

namespace {

std::vector<std::string> Seeds()
{
    return {
        "Group=Effect\nWaveName=click\nVolume=-300\n",
        "; a 3D sound\nIs3D=1\nPosition=1.5,,2\nConeOrientation=0,0,1,7\nMinDistance=0.5\nMaxDistance=1e2\n"
        "Group = worldstatic\nMode=1\n",
        "\tGroup\t=\tMusic\r\rIsStreamed=1\r\nIsLoop=yes\nLoadOnStart=1\nWaveName=theme\n",
        "Volume=99999999999\nMinTime=-99999999999\nGroup=Sfx\n=\nVolume\n",
    };
}

int Run(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        FuzzQuietConsole();
        return true;
    }();
    (void)quiet;
    std::unique_ptr<StorageFile_t> file(StorageFile_t::CreateInMemory(data, static_cast<uint32_t>(size), false));
    SoundDescr_t descr;
    const bool valid = descr.Read(file.get());
    FUZZ_CHECK(valid == (descr.GetGroup() >= SoundGroupDialog && descr.GetGroup() <= SoundGroupInterf));
    // No storage is set here: a LoadOnStart wave is reported missing and leaves no data.
    FUZZ_CHECK(descr.GetData() == nullptr && descr.GetDataSize() == 0);
    FUZZ_CHECK(descr.GetWaveName() == nullptr || descr.GetWaveName()[0] != '\0');
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(SoundDescrFuzz, Run, Seeds)
