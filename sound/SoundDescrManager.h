#pragma once
// SoundDescrManager_t: every valid sound description of the program, by name (the description
// file's name as the storage lists it), compared without regard to case. It owns them.

#include "core/StringUtil.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class SoundDescr_t;

class SoundDescrManager_t
{
public:
    SoundDescrManager_t();
    virtual ~SoundDescrManager_t();
    SoundDescrManager_t(const SoundDescrManager_t&) = delete;
    SoundDescrManager_t& operator=(const SoundDescrManager_t&) = delete;

    // Reads every file of the description storage (none set: nothing). An invalid description is
    // logged as an error and deleted. Storage errors end the load and pass through; what was
    // added before stays.
    void Load();
    // Null when no name equals this one ignoring case.
    SoundDescr_t* Find(const char* name) const;
    // Takes the description. A name already present (ignoring case) keeps its description: this
    // one is deleted with a warning naming it, and false is returned.
    bool Add(const char* name, std::unique_ptr<SoundDescr_t> descr);
    // Deletes every description, in name order.
    void DeleteAll();
    size_t GetCount() const { return m_Descrs.size(); }

private:
    struct NoCaseLess_t
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return CompareNoCase(a.c_str(), b.c_str()) < 0;
        }
    };
    std::map<std::string, std::unique_ptr<SoundDescr_t>, NoCaseLess_t> m_Descrs;
};
