#pragma once
// Whole-file reading and atomic replacement for the profile files.

#include <string>

enum class ProfileRead_e {
    Ok,      // the file was read
    Missing, // there is no such file
    Failed,  // it exists but cannot be read (a folder, no access, an I/O error)
};

// Reads the whole file into bytes (emptied first). error gets a readable reason on Failed.
ProfileRead_e ProfileReadFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Replaces the file with bytes so that it is either wholly old or wholly new at every moment: the bytes go
// to a temporary file beside it ("<file>.XXXXXX", locked while it is written), which is flushed to disk and
// renamed over it, and the folder is flushed. Missing parent folders are created. Leftovers of earlier
// saves are removed first (ProfileRemoveLeftovers). On failure the old file is left as it was, the
// temporary file removed, and error gets a reason.
// When path is a symbolic link (or a chain of them) the file it leads to is replaced instead, from beside
// that file, and every link stays; a dangling link's file is created (but not its folders).
bool ProfileReplaceFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Removes the temporary files of saves of path that were killed before they renamed them: the files
// "<file>.XXXXXX" beside it (beside the file it leads to, for a link) that no live save holds locked.
// Other files are never touched.
void ProfileRemoveLeftovers(const std::string& path);
