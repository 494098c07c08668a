#include "platform/profile/ProfileEdit.h"

#include "platform/profile/ProfileFile.h"

bool ProfileReadDocument(const std::string& path, IniDocument_t& doc, std::string* error)
{
    std::string bytes;
    if (ProfileReadFile(path, bytes, error) == ProfileRead_e::Failed)
        return false;
    doc.Parse(bytes);
    return true;
}

bool ProfileEditFile(const std::string& path, const std::function<ProfileEdit_e(IniDocument_t&)>& edit,
                     std::string* error)
{
    IniDocument_t doc;
    if (!ProfileReadDocument(path, doc, error))
        return false;
    switch (edit(doc)) {
    case ProfileEdit_e::Unchanged:
        return true;
    case ProfileEdit_e::Refused:
        if (error)
            *error = "cannot store that name or value in \"" + path + "\"";
        return false;
    case ProfileEdit_e::Changed:
        break;
    }
    return ProfileReplaceFile(path, doc.Serialize(), error);
}

ProfileEdit_e ProfileWriteEdit(IniDocument_t& doc, const std::string& section, const std::string* name,
                               const std::string* value)
{
    if (!name)
        return doc.RemoveSection(section) ? ProfileEdit_e::Changed : ProfileEdit_e::Unchanged;
    if (!value)
        return doc.Remove(section, *name) ? ProfileEdit_e::Changed : ProfileEdit_e::Unchanged;
    return doc.Set(section, *name, *value) ? ProfileEdit_e::Changed : ProfileEdit_e::Refused;
}
