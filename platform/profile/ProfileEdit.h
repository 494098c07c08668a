#pragma once
// Reading an ini file into a document and writing an edited document back, shared by the private
// profiles and the registry profile.

#include "platform/profile/IniDocument.h"

#include <functional>
#include <string>

// Parses the file into doc; a missing file reads as empty. False (error says why) when it exists but
// cannot be read: it must then not be overwritten either.
bool ProfileReadDocument(const std::string& path, IniDocument_t& doc, std::string* error = nullptr);

enum class ProfileEdit_e {
    Unchanged, // nothing to do: the file is not touched
    Changed,   // write the document back
    Refused,   // the edit cannot be stored: the file is not touched
};

// Reads the file, applies edit and, when it changed the document, replaces the file atomically.
// True when the edit is stored (or had nothing to do); false on a refused edit or a read or write failure.
bool ProfileEditFile(const std::string& path, const std::function<ProfileEdit_e(IniDocument_t&)>& edit,
                     std::string* error = nullptr);

// The edit that sets a value, or with a null value removes the name, or with a null name removes the section.
ProfileEdit_e ProfileWriteEdit(IniDocument_t& doc, const std::string& section, const std::string* name,
                               const std::string* value);
