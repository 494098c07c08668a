/*
 * Loads each name the description storage lists into one map owned by the manager, keyed without
 * regard to case; Load reads and checks a description before handing it to Add, Find looks names
 * up in the same map, and the destructor empties it through DeleteAll. Descriptions stay owned by
 * the map until DeleteAll or the manager's end.
 */
#include "sound/SoundDescrManager.h"

#include "core/ConsoleLog.h"
#include "sound/SoundDescr.h"
#include "sound/SoundStorages.h"
#include "storage/Storage.h"
#include "storage/StorageFile.h"

#include <vector>

SoundDescrManager_t::SoundDescrManager_t() = default;

SoundDescrManager_t::~SoundDescrManager_t()
{
    DeleteAll();
}

void SoundDescrManager_t::Load()
{
    Storage_t* storage = SoundGetDescrStorage();
    if (!storage)
        return;
    std::vector<std::string> names;
    storage->List("*.*", true, false, names);
    for (const std::string& name : names) {
        StorageFile_t* file = storage->OpenFile(name, 0);
        auto descr = std::make_unique<SoundDescr_t>();
        bool valid = false;
        // When Read throws, the file is closed before the error is rethrown, and the half-read
        // description is freed with its unique_ptr.
        try {
            valid = descr->Read(file);
        } catch (...) {
            try {
                storage->CloseFile(&file);
            } catch (...) {
                // The first error is the one to report.
            }
            throw;
        }
        // Closed before Add, so an invalid or duplicate description leaves no file open.
        storage->CloseFile(&file);
        if (valid) {
            Add(name.c_str(), std::move(descr));
        } else {
            ConsoleErrorF("Invalid sound description <<%s>> ", name.c_str());
        }
    }
}

SoundDescr_t* SoundDescrManager_t::Find(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = m_Descrs.find(std::string(name));
    return it == m_Descrs.end() ? nullptr : it->second.get();
}

bool SoundDescrManager_t::Add(const char* name, std::unique_ptr<SoundDescr_t> descr)
{
    const std::string key = name ? name : "";
    // The map's NoCaseLess_t makes "Shot" and "SHOT" one key; the rejected description is deleted
    // when the unique_ptr parameter leaves scope.
    if (m_Descrs.count(key)) {
        ConsoleWarningF("Duplicate sound description <<%s>> ignored", key.c_str());
        return false;
    }
    m_Descrs.emplace(key, std::move(descr));
    return true;
}

void SoundDescrManager_t::DeleteAll()
{
    // Resetting first deletes the descriptions in the map's key order.
    for (auto& entry : m_Descrs)
        entry.second.reset();
    m_Descrs.clear();
}
