/*
 * Maps normalised, backslash-separated storage names onto a directory on disk and walks them
 * through a tree of child storages that each storage owns. Walk makes those children on demand and
 * keeps them in m_Children. A child whose directory is going away moves to m_Detached: whoever
 * holds it keeps a live object, but lookups by name no longer find it. OpenFile hands out raw
 * handles that wrap either the native file or, for a compressed storage or file, a
 * CompressedStream_t, and each handle must come back through CloseFile. Every failure throws
 * errStg_e with this storage's full path, and deletions ask through StoragePrompt whether to
 * retry.
 */
#include "storage/DirStorage.h"

#include "platform/fs/ResolvePath.h"
#include "storage/CompressedStream.h"
#include "storage/NativeDir.h"
#include "storage/StorageError.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"
#include "storage/StoragePath.h"
#include "storage/StoragePrompt.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Messages shown by StoragePrompt when a deletion fails; the user's answer decides whether another
// attempt is made.
const char kCannotDeleteFile[] = "Cannot delete file";
const char kCannotDeleteDir[] = "Cannot delete Directory";

// Takes the name by value, so the caller's string stays as given and a normalised copy comes back.
std::string Normalized(std::string name)
{
    NormalizePath(name);
    return name;
}

// Empty components fail as well as unsafe ones. An empty list passes, so callers that need at
// least one name check for that separately.
bool AllSafe(const std::deque<std::string>& names)
{
    return std::all_of(names.begin(), names.end(),
                       [](const std::string& n) { return !n.empty() && IsSafeComponent(n); });
}

// The entry on disk for a relative name below a directory: each component that exists is taken
// (exactly, else ignoring case), the rest as written.
std::string NativeOf(const std::string& nativeDir, const std::deque<std::string>& names)
{
    // Components are joined with '/' and resolved in one call: {"Sub", "a.txt"} below "/d" sends
    // "/d/Sub/a.txt" to FsResolvePath. With no names, the directory itself comes back unresolved.
    std::string relative;
    for (const std::string& n : names) {
        if (!relative.empty())
            relative += '/';
        relative += n;
    }
    return relative.empty() ? nativeDir : FsResolvePath(NativeJoin(nativeDir, relative));
}

// Deletes a file (a link: the link), asking whether to retry while the deletion fails and the
// entry is still there. A read-only mark does not hold back a deletion here.
bool DeleteFileAsking(const std::string& native, const std::string& shownPath)
{
    // Loops until one of three things happens: unlink succeeds; the entry no longer exists (lstat
    // fails, and false comes back without a prompt); or the user answers anything but Retry.
    for (;;) {
        if (unlink(native.c_str()) == 0)
            return true;
        struct stat st;
        if (lstat(native.c_str(), &st) != 0)
            return false;
        if (StoragePrompt(shownPath, kCannotDeleteFile) != StgPromptAnswer_e::Retry)
            return false;
    }
}

// Removes a directory, or a link to one (the link only), asking whether to retry.
bool RemoveDirAsking(const std::string& native, const std::string& shownPath, bool isLink)
{
    // Unlike file deletion, nothing checks whether the entry still exists, so every failure
    // prompts. rmdir removes only an empty directory, so callers empty it first.
    for (;;) {
        if ((isLink ? unlink(native.c_str()) : rmdir(native.c_str())) == 0)
            return true;
        if (StoragePrompt(shownPath, kCannotDeleteDir) != StgPromptAnswer_e::Retry)
            return false;
    }
}

// Empties a directory whose normalised full path is `fullPath`: files first, then each
// sub-directory, emptied and removed. A link is removed and never followed. A directory whose
// path holds ".svn" is left alone.
void DeleteTreeAt(const std::string& fullPath, const std::string& native)
{
    // The ".svn" test sees the path with "\*.*" appended, the same form DeleteTree checks, so a
    // tree below such a directory is never emptied.
    if (!IsNotSvnPath(Normalized(fullPath + "\\*.*")))
        return;
    // Read once and used by both passes. Entries come back sorted, so deletions and prompts happen
    // in name order.
    std::vector<NativeEntry_t> entries = ReadNativeDirectory(native);
    for (const NativeEntry_t& e : entries) {
        if (e.isDir)
            continue;
        // Prompts and errors show the lower-cased name, matching the storage's normalised names,
        // while the deletion uses the name as it is on disk.
        std::string joined = fullPath + "\\" + StgLowerAscii(e.name);
        // The first file that cannot be deleted throws, leaving the remaining files and every
        // sub-directory in place.
        if (!DeleteFileAsking(NativeJoin(native, e.name), joined))
            throw errStg_e(fullPath, joined, StgErrDel, StgMode_e::none);
    }
    for (const NativeEntry_t& e : entries) {
        if (!e.isDir)
            continue;
        std::string subPath = fullPath + "\\" + StgLowerAscii(e.name);
        std::string subNative = NativeJoin(native, e.name);
        // A link to a directory is never descended into, so the tree it points to stays untouched;
        // only the link itself is unlinked below.
        if (!e.isLink)
            DeleteTreeAt(subPath, subNative);
        if (!RemoveDirAsking(subNative, subPath, e.isLink))
            throw errStg_e(fullPath, fullPath, StgErrDir, StgMode_e::none);
    }
}

} // namespace

// The full path is the parent's path, a backslash and this name: a child "sub" of a storage whose
// path is "r" gets "r\sub". A root's full path is its name alone.
DirStorage_t::DirStorage_t(Storage_t* parent, std::string name, bool compressed, std::string nativeDir)
    : m_NativeDir(std::move(nativeDir))
{
    m_Name = std::move(name);
    m_Compressed = compressed;
    m_pParent = parent;
    m_FullPath = parent ? parent->GetPath() + std::string("\\") + m_Name : m_Name;
}

DirStorage_t::~DirStorage_t()
{
    // Destroys every child storage, live or detached, before this one takes itself out of its own
    // parent's lists.
    CloseChildren();
    // Owners clear the parent before destroying a child, so this only matters for a storage
    // destroyed some other way: it is taken out of its parent's lists by identity, not by name.
    if (auto* parent = dynamic_cast<DirStorage_t*>(m_pParent))
        parent->ForgetChild(this);
}

void DirStorage_t::CloseChildren()
{
    // Each child's parent is cleared before the list destroys it, so that child's destructor finds
    // no parent and does not call ForgetChild on lists being cleared here.
    for (auto* list : {&m_Children, &m_Detached}) {
        for (auto& child : *list)
            child->m_pParent = nullptr;
        list->clear();
    }
}

void DirStorage_t::ForgetChild(const Storage_t* child)
{
    for (auto* list : {&m_Children, &m_Detached}) {
        // Matched by address, so a detached child and a live one with the same name are told
        // apart.
        auto it = std::find_if(list->begin(), list->end(),
                               [child](const std::unique_ptr<Storage_t>& c) { return c.get() == child; });
        if (it != list->end()) {
            (void)it->release();
            list->erase(it);
        }
    }
}

void DirStorage_t::Flush() {}

int32_t DirStorage_t::GetKind()
{
    return 0;
}

Storage_t* DirStorage_t::OpenChild(std::deque<std::string>& names, bool create)
{
    // Walk consumes the deque: on success it is empty, and after a throw it still holds the names
    // not yet reached.
    return Walk(names, create);
}

DirStorage_t* DirStorage_t::Walk(std::deque<std::string>& names, bool create)
{
    // An empty list ends the recursion at the storage reached.
    if (names.empty())
        return this;
    // A name that cannot lie inside this tree is missing; refusing it before the walk makes
    // sure nothing is created on the way to it.
    for (const std::string& n : names)
        if (n.empty() || !IsSafeComponent(n))
            throw errStg_e(m_FullPath, n, StgErrDir, StgMode_e::none);

    // Children are matched by their exact normalised name; only a miss goes to the disk.
    const std::string name = names.front();
    for (auto& child : m_Children) {
        if (child->m_Name == name) {
            names.pop_front();
            // The cast holds because, in this file, only Walk adds to m_Children, and it adds only
            // DirStorage_t objects.
            return static_cast<DirStorage_t*>(child.get())->Walk(names, create);
        }
    }
    std::string native;
    // With create false, a missing directory fails; with create true, it is made under its
    // lower-cased name. A file of that name, in any case, fails either way.
    if (!EnsureDirectory(m_NativeDir, name, create, native))
        throw errStg_e(m_FullPath, name, StgErrDir, StgMode_e::none);
    // The child inherits this storage's compression flag; OpenSub may change it afterwards.
    auto child = std::make_unique<DirStorage_t>(this, name, m_Compressed, std::move(native));
    DirStorage_t* reached = child.get();
    // Stored before recursing, so a throw deeper down leaves the directories already reached, and
    // any already made, registered as children.
    m_Children.push_back(std::move(child));
    names.pop_front();
    return reached->Walk(names, create);
}

void DirStorage_t::DetachChild(const std::string& name)
{
    auto it = std::find_if(m_Children.begin(), m_Children.end(),
                           [&name](const std::unique_ptr<Storage_t>& c) { return c->m_Name == name; });
    if (it == m_Children.end())
        return;
    // Moved, not destroyed: a holder keeps a live object, but Walk no longer finds it by name and
    // makes a fresh child instead.
    m_Detached.push_back(std::move(*it));
    m_Children.erase(it);
}

StorageFile_t* DirStorage_t::OpenFile(const std::string& name, int32_t mode)
{
    // Chosen first so that even argument errors report the mode; any mode but 0 reports as a
    // write.
    const StgMode_e openMode = mode == 0 ? StgMode_e::openFileRead : StgMode_e::openFileWrite;
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, openMode);
    // Only reading (0) and writing (1) exist.
    if (mode != 0 && mode != 1)
        throw errStg_e(m_FullPath, name, StgErrArg, openMode);
    std::string filePart;
    // The name splits into directories and a last part, and only that last part must be a usable
    // file name.
    std::deque<std::string> dirs = SplitPath(Normalized(name), &filePart);
    if (filePart.empty() || !IsSafeComponent(filePart))
        throw errStg_e(m_FullPath, name, StgErrArg, openMode);

    // Writing creates missing directories on the way; reading requires them to exist.
    DirStorage_t* holder = Walk(dirs, mode == 1);
    const std::string joined = holder->m_FullPath + "\\" + filePart;
    // Decided from the storage-relative path: kind 2 is refused, and kind 1 compresses this file
    // even in an uncompressed storage.
    const int compression = GetCompressionKind(joined);
    // An existing file is opened under its name on disk, found ignoring case; a new one is created
    // under the normalised filePart.
    std::optional<std::string> entry = ResolveEntry(holder->m_NativeDir, filePart);
    const std::string native = NativeJoin(holder->m_NativeDir, entry ? *entry : filePart);

    NativeFile_t file;
    if (mode == 1) {
        // Looked at before the file is created, so a refused name never empties a file.
        if (compression == 2)
            throw errStg_e(m_FullPath, name, StgErrNotRealized, StgMode_e::none);
        file = NativeFile_t::OpenWrite(native);
        if (!file.IsOpen())
            throw errStg_e(m_FullPath, name, StgErrArg, openMode);
    } else {
        // A missing file is reported as an argument error before the compression kind is looked
        // at.
        file = NativeFile_t::OpenRead(native);
        if (!file.IsOpen())
            throw errStg_e(m_FullPath, name, StgErrArg, openMode);
        if (compression == 2)
            throw errStg_e(m_FullPath, name, StgErrNotRealized, StgMode_e::none);
    }

    auto handle = std::make_unique<StorageFile_t>();
    handle->m_pStorage = this;
    handle->m_Name = filePart;
    handle->m_Mode = mode;
    if (m_Compressed || compression == 1) {
        // Kind 1 routes every later read, write, seek and size query through the stream, which
        // takes over the native file.
        handle->m_pStream = std::make_unique<CompressedStream_t>(std::move(file), mode == 1);
        handle->m_Kind = 1;
    } else {
        handle->m_File = std::move(file);
        handle->m_Kind = 0;
    }
    // Ownership passes to the caller as a raw pointer and comes back through CloseFile.
    return handle.release();
}

void DirStorage_t::CloseFile(StorageFile_t** file)
{
    if (!file || !*file)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::CloseFile);
    // Owned again from here, so the handle is freed on every way out, the throw included.
    std::unique_ptr<StorageFile_t> handle(*file);
    const bool writing = handle->m_Mode == 1;
    bool closed = true;
    // The stream closes first, which writes a compressed file's content; its result counts the
    // same as the native close.
    if (handle->m_pStream) {
        closed = handle->m_pStream->Close() == 0;
        handle->m_pStream.reset();
    }
    if (!handle->m_File.Close())
        closed = false;
    // A failed close of a file opened for reading is ignored.
    if (closed || !writing)
        return;
    // Written data did not reach the disk: say so, now that everything is freed.
    std::string fileName = std::move(handle->m_Name);
    handle.reset();
    throw errStg_e(m_FullPath, fileName, StgErrWrite, StgMode_e::none);
}

void DirStorage_t::ReadFile(StorageFile_t** file, void* buffer, uint32_t count, uint32_t* read)
{
    if (!file || !*file)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::ReadFile);
    StorageFile_t& f = **file;
    uint32_t done = 0;
    bool ok;
    // Kind 0 reads the native file and kind 1 the stream. Any other kind, or kind 1 without a
    // stream, is reported as not realized.
    if (f.m_Kind == 0)
        ok = f.m_File.Read(buffer, count, done);
    else if (f.m_Kind == 1 && f.m_pStream)
        ok = f.m_pStream->Read(buffer, count, &done) == 0;
    else
        throw errStg_e(m_FullPath, f.m_Name, StgErrNotRealized, StgMode_e::none);
    // The count is stored even when the read failed, so the caller sees how much arrived before
    // the throw.
    if (read)
        *read = done;
    if (!ok)
        throw errStg_e(m_FullPath, f.m_Name, StgErrRead, StgMode_e::none);
}

void DirStorage_t::WriteFile(StorageFile_t** file, const void* buffer, uint32_t count, uint32_t* written)
{
    if (!file || !*file)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::WriteFile);
    StorageFile_t& f = **file;
    // A handle opened for reading refuses writes before any byte is touched, and the error names
    // no file.
    if (f.m_Mode == 0)
        throw errStg_e(m_FullPath, "", StgErrFileMode, StgMode_e::none);
    uint32_t done = 0;
    bool ok;
    if (f.m_Kind == 0)
        ok = f.m_File.Write(buffer, count, done);
    else if (f.m_Kind == 1 && f.m_pStream)
        ok = f.m_pStream->Write(buffer, count, &done) == 0;
    else
        throw errStg_e(m_FullPath, f.m_Name, StgErrNotRealized, StgMode_e::none);
    // As with reading, the partial count reaches the caller before a failure throws.
    if (written)
        *written = done;
    if (!ok)
        throw errStg_e(m_FullPath, f.m_Name, StgErrWrite, StgMode_e::none);
}

void DirStorage_t::Seek(StorageFile_t** file, int32_t origin, int32_t offset, uint32_t* position)
{
    if (!file || !*file)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::seek);
    StorageFile_t& f = **file;
    if (f.m_Kind == 0) {
        uint32_t at = 0;
        if (!f.m_File.Seek(origin, offset, at))
            throw errStg_e(m_FullPath, f.m_Name, StgErrSeek, StgMode_e::none);
        if (position)
            *position = at;
    } else if (f.m_Kind == 1 && f.m_pStream) {
        // The stream fills in the position itself; while writing, it moves nothing and reports 0.
        if (f.m_pStream->Seek(origin, offset, position) != 0)
            throw errStg_e(m_FullPath, f.m_Name, StgErrSeek, StgMode_e::none);
    } else {
        throw errStg_e(m_FullPath, f.m_Name, StgErrNotRealized, StgMode_e::none);
    }
}

uint32_t DirStorage_t::Size(StorageFile_t** file)
{
    if (!file || !*file)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::size);
    StorageFile_t& f = **file;
    if (f.m_Kind == 0) {
        uint64_t size = 0;
        // Sizes are 32-bit: a larger file cannot be measured, rather than measured wrong.
        if (!f.m_File.Size(size) || size > UINT32_MAX)
            throw errStg_e(m_FullPath, f.m_Name, StgErrFileSize, StgMode_e::none);
        return static_cast<uint32_t>(size);
    }
    if (f.m_Kind == 1 && f.m_pStream)
        return f.m_pStream->GetRawSize();
    throw errStg_e(m_FullPath, f.m_Name, StgErrNotRealized, StgMode_e::none);
}

bool DirStorage_t::TestFilePresent(const std::string& name)
{
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::TestFilePresent);
    std::string native;
    // A file counts as present when every component resolves on disk, case ignored, and the result
    // opens for reading; the opened file is not kept.
    if (!ResolveNativePath(m_NativeDir, SplitPath(Normalized(name), nullptr), native))
        return false;
    return NativeFile_t::OpenRead(native).IsOpen();
}

bool DirStorage_t::TestDirPresent(const std::string& name)
{
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::TestDirPresent);
    std::string norm = Normalized(name);
    // One trailing backslash is dropped, so "a\b\" asks the same question as "a\b".
    if (!norm.empty() && norm.back() == '\\')
        norm.pop_back();
    std::string native;
    if (!ResolveNativePath(m_NativeDir, SplitPath(norm, nullptr), native))
        return false;
    // A link to a directory counts.
    return IsNativeDirectory(native);
}

void DirStorage_t::CreateDir(const std::string& name)
{
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::CreateDir);
    // An existing directory, found in any case, is left as it is and is no error.
    if (TestDirPresent(name))
        return;
    std::deque<std::string> names = SplitPath(Normalized(name), nullptr);
    // Directories made before a failing component stay on disk.
    if (!AllSafe(names) || !CreateDirectoryChain(m_NativeDir, names, true))
        throw errStg_e(m_FullPath, name, StgErrDir, StgMode_e::none);
}

void DirStorage_t::DeleteDir(const std::string& name)
{
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::DeleteDir);
    const std::string joined = Normalized(m_FullPath + "\\" + name);
    // A path holding ".svn" is skipped silently, before anything is detached or removed.
    if (!IsNotSvnPath(joined))
        return;
    // Detached before removal, so a storage opened on this directory is no longer found by name,
    // even when the removal then fails.
    DetachChild(name);
    std::deque<std::string> names = SplitPath(Normalized(name), nullptr);
    if (names.empty() || !AllSafe(names))
        throw errStg_e(m_FullPath, name, StgErrDir, StgMode_e::none);
    // Only an empty directory can go, and prompts show the joined full path.
    if (!RemoveDirAsking(NativeOf(m_NativeDir, names), joined, false))
        throw errStg_e(m_FullPath, name, StgErrDir, StgMode_e::none);
}

void DirStorage_t::DeleteTree()
{
    if (!IsNotSvnPath(Normalized(m_FullPath + "\\*.*")))
        return;
    // Sub-storages of the directories about to go are no longer found by name; whoever still
    // holds one keeps a live object.
    for (auto& child : m_Children)
        m_Detached.push_back(std::move(child));
    m_Children.clear();
    // Only the contents go; this storage's own directory stays.
    DeleteTreeAt(m_FullPath, m_NativeDir);
}

void DirStorage_t::DeleteFile(const std::string& name)
{
    if (name.empty())
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::DeleteFile);
    const std::string norm = Normalized(name);
    std::deque<std::string> names = SplitPath(norm, nullptr);
    // Prompts show the full normalised path. A missing file, an unsafe name and a declined retry
    // all end in the same deletion error.
    if (names.empty() || !AllSafe(names) ||
        !DeleteFileAsking(NativeOf(m_NativeDir, names), m_FullPath + "\\" + norm))
        throw errStg_e(m_FullPath, name, StgErrDel, StgMode_e::none);
}

void DirStorage_t::List(const std::string& pattern, bool files, bool directories,
                        std::vector<std::string>& out)
{
    std::string last;
    std::deque<std::string> dirs = SplitPath(Normalized(pattern), &last);
    // A bad pattern or a missing directory adds nothing to out, rather than throwing.
    if (last.empty() || !IsSafeComponent(last))
        return;
    std::string native;
    if (!ResolveNativePath(m_NativeDir, dirs, native))
        return;
    // Only the last component is a pattern; the directories before it are resolved as names.
    ListDirectory(native, last, files, directories, out);
}

Storage_t* DirStorage_t::OpenSub(const char* path, bool compressed, bool create)
{
    if (!path || !*path)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::openStg);
    // A path that normalises to no components reaches this storage itself.
    std::deque<std::string> names = SplitPath(Normalized(path), nullptr);
    Storage_t* reached = Walk(names, create);
    // The flag is set on the storage reached even when it was already open, so it applies to files
    // opened there later.
    reached->SetCompressed(compressed);
    return reached;
}

Storage_t* DirStorage_t::OpenSubStorage(const char* path, bool compressed)
{
    return OpenSub(path, compressed, false);
}

Storage_t* DirStorage_t::CreateSubStorage(const char* path, bool compressed)
{
    return OpenSub(path, compressed, true);
}

void DirStorage_t::Release()
{
    // A sub-storage belongs to its parent, so only a root is counted and released.
    if (m_pParent)
        return;
    if (--m_RefCount > 0)
        return;
    // The manager's list owns the root: taking it out destroys it, here at the end of scope.
    std::unique_ptr<Storage_t> self = RemoveStorage(this);
}
