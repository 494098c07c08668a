#pragma once
// One save of many values to a profile file, written as one replacement of the file.
//
// While a batch is open on a file, every write to that file through the profile layer (RegistryProfile_t,
// the private profile functions) edits the batch's copy in memory, and every read sees that copy; the file
// itself is replaced once, when the batch commits (or ends without having committed). A kill at any moment
// therefore leaves the file holding everything before the save or everything after it. A batch opened
// while another is open on the same file joins it, and only the outermost one writes.
//
// Batches are meant for the thread that saves; one opened on another thread on the same file joins too.

#include "platform/profile/IniDocument.h"

#include <functional>
#include <memory>
#include <string>

class ProfileBatch_t {
public:
    // Reads the file (a missing file reads as empty). A file that exists but cannot be read makes every
    // write of the batch fail, so that it is never overwritten.
    explicit ProfileBatch_t(std::string path);
    // Commits what has not been committed.
    ~ProfileBatch_t();
    ProfileBatch_t(const ProfileBatch_t&) = delete;
    ProfileBatch_t& operator=(const ProfileBatch_t&) = delete;

    // Replaces the file when the outermost batch changed the document; a joined batch only closes. True when
    // the save is stored (or had nothing to do); false, with GetLastError saying why, when the file could
    // not be read or replaced. Later calls do nothing and return true.
    bool Commit();
    const std::string& GetLastError() const { return m_lastError; }

    struct Open; // the document shared by the batches open on one file

private:
    std::string m_path;
    std::shared_ptr<Open> m_open;
    bool m_outermost = false;
    bool m_closed = false;
    std::string m_lastError;
};

enum class ProfileBatchEdit_e {
    NoBatch, // no batch is open on the file: the caller reads or writes the file itself
    Done,    // the batch's document was read or edited
    Failed,  // the batch's file could not be read; error says why
};

// Gives the document of the batch open on path to use (to read it or to edit it) under the batch's lock;
// the batch counts as changed when use returns true.
ProfileBatchEdit_e ProfileBatchUse(const std::string& path, const std::function<bool(IniDocument_t&)>& use,
                                   std::string* error = nullptr);
