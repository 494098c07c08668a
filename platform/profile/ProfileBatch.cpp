/*
 * Keeps one in-memory document per file path in a process-wide table guarded by one mutex. The
 * first ProfileBatch_t on a path reads and parses the file and becomes the outermost batch; later
 * ones on that path share its Open entry. ProfileBatchUse lets other code read or edit that shared
 * document and flags it changed. Only the outermost Commit removes the entry and writes the
 * document.
 */
#include "platform/profile/ProfileBatch.h"

#include "platform/profile/ProfileFile.h"

#include <map>
#include <mutex>

// readable is false when the file existed but could not be read, with readError saying why;
// changed records whether any use edited doc.
struct ProfileBatch_t::Open {
    IniDocument_t doc;
    bool readable = true;
    std::string readError;
    bool changed = false;
};

namespace {

// One lock for the table of open batches and their documents: saves are rare and short.
std::mutex& BatchLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<ProfileBatch_t::Open>>& OpenBatches()
{
    static std::map<std::string, std::shared_ptr<ProfileBatch_t::Open>> batches;
    return batches;
}

} // namespace

ProfileBatch_t::ProfileBatch_t(std::string path) : m_path(std::move(path))
{
    std::lock_guard<std::mutex> lock(BatchLock());
    // operator[] inserts a null pointer for a new path, so a null entry means no batch is open and
    // this one is outermost.
    std::shared_ptr<Open>& open = OpenBatches()[m_path];
    if (!open) {
        open = std::make_shared<Open>();
        m_outermost = true;
        std::string bytes;
        if (ProfileReadFile(m_path, bytes, &open->readError) == ProfileRead_e::Failed)
            open->readable = false;
        else
            open->doc.Parse(bytes);
    }
    m_open = open;
}

ProfileBatch_t::~ProfileBatch_t()
{
    Commit();
}

bool ProfileBatch_t::Commit()
{
    if (m_closed)
        return true;
    // Set first, so the destructor's Commit after an explicit one returns true without doing
    // anything.
    m_closed = true;
    std::unique_lock<std::mutex> lock(BatchLock());
    if (!m_outermost)
        return true;
    // Erased before writing, so later ProfileBatchUse calls go to the file; joined batches still
    // hold the Open through m_open.
    OpenBatches().erase(m_path);
    // An unreadable file refused every write of the batch: it stays as it is, and nothing was saved.
    if (!m_open->readable) {
        m_lastError = m_open->readError;
        return false;
    }
    if (!m_open->changed)
        return true;
    const std::string bytes = m_open->doc.Serialize();
    // The document is already serialized into bytes, so the lock is not held during the disk
    // write.
    lock.unlock();
    return ProfileReplaceFile(m_path, bytes, &m_lastError);
}

ProfileBatchEdit_e ProfileBatchUse(const std::string& path, const std::function<bool(IniDocument_t&)>& use,
                                   std::string* error)
{
    std::lock_guard<std::mutex> lock(BatchLock());
    const auto found = OpenBatches().find(path);
    if (found == OpenBatches().end())
        return ProfileBatchEdit_e::NoBatch;
    ProfileBatch_t::Open& open = *found->second;
    if (!open.readable) {
        if (error)
            *error = open.readError;
        return ProfileBatchEdit_e::Failed;
    }
    if (use(open.doc))
        open.changed = true;
    return ProfileBatchEdit_e::Done;
}
