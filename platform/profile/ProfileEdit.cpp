/*
 * Sends profile reads and edits either to the open batch's document or straight to the file. Each
 * call asks ProfileBatchUse first, and only on NoBatch reads the file itself. Only then does an
 * edit that changed the document replace the file. ProfileWriteEdit turns a null name or value
 * into removal of a section or a name.
 */
#include "platform/profile/ProfileEdit.h"

#include "platform/profile/ProfileBatch.h"
#include "platform/profile/ProfileFile.h"

// The callback copies the pending document and returns false, so a read never marks the batch
// changed.
bool ProfileReadDocument(const std::string& path, IniDocument_t& doc, std::string* error)
{
    // A save in progress holds what the file is about to become.
    switch (ProfileBatchUse(path, [&](IniDocument_t& pending) { doc = pending; return false; }, error)) {
    case ProfileBatchEdit_e::Done:
        return true;
    case ProfileBatchEdit_e::Failed:
        return false;
    case ProfileBatchEdit_e::NoBatch:
        break;
    }
    std::string bytes;
    if (ProfileReadFile(path, bytes, error) == ProfileRead_e::Failed)
        return false;
    doc.Parse(bytes);
    return true;
}

bool ProfileEditFile(const std::string& path, const std::function<ProfileEdit_e(IniDocument_t&)>& edit,
                     std::string* error)
{
    // Inside a save the edit goes to the save's document, which is written once when the save ends.
    ProfileEdit_e result = ProfileEdit_e::Unchanged;
    // result stays Unchanged unless the callback runs; on Done it holds the edit's outcome, and
    // the batch is flagged only for Changed.
    const ProfileBatchEdit_e batch = ProfileBatchUse(
        path,
        [&](IniDocument_t& pending) {
            result = edit(pending);
            return result == ProfileEdit_e::Changed;
        },
        error);
    if (batch == ProfileBatchEdit_e::Failed)
        return false;
    IniDocument_t doc;
    if (batch == ProfileBatchEdit_e::NoBatch) {
        // A file that exists but cannot be read fails here, before edit runs, so it is never
        // overwritten.
        if (!ProfileReadDocument(path, doc, error))
            return false;
        result = edit(doc);
    }
    switch (result) {
    case ProfileEdit_e::Unchanged:
        return true;
    case ProfileEdit_e::Refused:
        if (error)
            *error = "cannot store that name or value in \"" + path + "\"";
        return false;
    case ProfileEdit_e::Changed:
        break;
    }
    // On Done a Changed edit already sits in the batch's document and is written at commit; doc is
    // serialized only on NoBatch.
    return batch == ProfileBatchEdit_e::Done || ProfileReplaceFile(path, doc.Serialize(), error);
}

ProfileEdit_e ProfileWriteEdit(IniDocument_t& doc, const std::string& section, const std::string* name,
                               const std::string* value)
{
    if (!name)
        return doc.RemoveSection(section) ? ProfileEdit_e::Changed : ProfileEdit_e::Unchanged;
    if (!value)
        return doc.Remove(section, *name) ? ProfileEdit_e::Changed : ProfileEdit_e::Unchanged;
    // Set returning false means the text cannot be stored, which gives Refused; removing what is
    // absent gives Unchanged.
    return doc.Set(section, *name, *value) ? ProfileEdit_e::Changed : ProfileEdit_e::Refused;
}
