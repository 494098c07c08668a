/*
 * Gives Storage_t its copy operations using only the virtual file and directory calls, so any
 * storage kind can be source or destination. CopyFile reads a whole file into one heap block and
 * writes it with one call, while OpenHandle_t closes both handles if anything throws. Tree copies
 * list files and directories, copy the files first and then go into each sub-directory through
 * OpenSubStorage and CreateSubStorage. They carry the top destination along, so a destination that
 * lies inside the source tree is not copied into itself.
 */
#include "storage/Storage.h"

#include "storage/StorageError.h"
#include "storage/StorageFile.h"
#include "storage/StoragePath.h"

#include <algorithm>
#include <new>

namespace {

// Closes a handle on every way out of a copy; a close that fails while another error is on its
// way is not reported over it.
class OpenHandle_t
{
public:
    OpenHandle_t(Storage_t* storage, StorageFile_t* file) : m_pStorage(storage), m_pFile(file) {}
    // Runs its close only when Close was not called. It swallows the error because it may be
    // running while another errStg_e unwinds.
    ~OpenHandle_t()
    {
        if (!m_pFile)
            return;
        try {
            m_pStorage->CloseFile(&m_pFile);
        } catch (const errStg_e&) {
        }
    }
    OpenHandle_t(const OpenHandle_t&) = delete;
    OpenHandle_t& operator=(const OpenHandle_t&) = delete;

    StorageFile_t** Address() { return &m_pFile; }
    // The member is cleared before CloseFile, so a throwing close is not retried by the destructor
    // and its error reaches the caller.
    void Close()
    {
        StorageFile_t* file = m_pFile;
        m_pFile = nullptr;
        m_pStorage->CloseFile(&file);
    }

private:
    Storage_t* m_pStorage;
    StorageFile_t* m_pFile;
};

// Takes the name by value so the caller's string stays as given.
std::string Normalized(std::string name)
{
    NormalizePath(name);
    return name;
}

} // namespace

Storage_t::~Storage_t() = default;

bool IsSameStorage(Storage_t* a, Storage_t* b)
{
    // One pointer on both sides: true unless both are null.
    if (a == b)
        return a != nullptr;
    if (!a || !b)
        return false;
    // Only kind-0 storages are compared by path; two distinct objects of any other kind are never
    // the same.
    return a->GetKind() == 0 && b->GetKind() == 0 && StgEqualIgnoringCase(a->GetPath(), b->GetPath());
}

void Storage_t::CopyFile(Storage_t* dest, const std::string& destName, const std::string& srcName)
{
    if (!dest)
        throw errStg_e(m_FullPath, destName, StgErrArg, StgMode_e::openFileWrite);
    // The source is opened first, so a missing source throws before the destination is emptied.
    OpenHandle_t src(this, OpenFile(srcName, 0));
    // Opening the destination empties it: a file copied onto itself would be lost.
    if (GetKind() == 0 && dest->GetKind() == 0 &&
        StgEqualIgnoringCase(m_FullPath + "\\" + Normalized(srcName),
                             dest->GetPath() + std::string("\\") + Normalized(destName)))
        throw errStg_e(dest->GetPath(), destName, StgErrArg, StgMode_e::openFileWrite);
    OpenHandle_t dst(dest, dest->OpenFile(destName, 1));

    uint32_t size = Size(src.Address());
    // At least one byte is allocated, so an empty file still gets a block. nothrow turns a failed
    // allocation into errStg_e code 19 instead of std::bad_alloc.
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[std::max<uint32_t>(size, 1)]);
    if (!block)
        throw errStg_e(m_FullPath, srcName, StgErrMem, StgMode_e::none);
    uint32_t got = 0;
    ReadFile(src.Address(), block.get(), size, &got);
    // A file that shrank since it was measured gives less than its size: write only what came.
    dest->WriteFile(dst.Address(), block.get(), got, nullptr);
    block.reset();
    // Explicit closes, unlike the destructors, let a close failure throw, which matters for the
    // written file.
    src.Close();
    dst.Close();
}

void Storage_t::CopyTree(Storage_t* dest, const char* skip)
{
    // Passing dest as top skips that destination wherever it turns up in this tree.
    CopyTreeExcluding(dest, skip, dest);
}

bool Storage_t::ListForCopy(Storage_t* dest, std::vector<std::string>& files, std::vector<std::string>& dirs)
{
    if (!dest)
        throw errStg_e(m_FullPath, "", StgErrArg, StgMode_e::none);
    // Copying a directory onto itself would empty each file as it is opened for writing, so
    // nothing is done.
    if (IsSameStorage(dest, this))
        return false;
    List("*", true, false, files);
    List("*", false, true, dirs);
    return true;
}

bool Storage_t::IsCopyDestination(const std::string& dir, Storage_t* top)
{
    // For example, this storage "\src", dir "out" and top "\src\out" gives true.
    return top && top->GetKind() == 0 && GetKind() == 0 &&
           StgEqualIgnoringCase(m_FullPath + "\\" + dir, top->GetPath());
}

void Storage_t::CopyTreeExcluding(Storage_t* dest, const char* skip, Storage_t* top)
{
    std::vector<std::string> files, dirs;
    if (!ListForCopy(dest, files, dirs))
        return;
    for (const std::string& f : files)
        CopyFile(dest, f, f);
    for (const std::string& d : dirs) {
        // A null or empty skip name skips nothing.
        if ((skip && *skip && StgEqualIgnoringCase(skip, d)) || IsCopyDestination(d, top))
            continue;
        Storage_t* sub = OpenSubStorage(d.c_str(), false);
        Storage_t* dsub = dest->CreateSubStorage(d.c_str(), false);
        sub->CopyTreeExcluding(dsub, skip, top);
        // Release does nothing for sub-storages, so both stay owned by their parents.
        sub->Release();
        dsub->Release();
    }
}

void Storage_t::CopyTreeNoOverwrite(Storage_t* dest)
{
    std::vector<std::string> files, dirs;
    if (!ListForCopy(dest, files, dirs))
        return;
    for (const std::string& f : files) {
        // Only this top level is checked; the error carries the name as both storage and file
        // name.
        if (dest->TestFilePresent(f))
            throw errStg_e(f, f, StgErrFileExist, StgMode_e::none);
        CopyFile(dest, f, f);
    }
    for (const std::string& d : dirs) {
        if (IsCopyDestination(d, dest))
            continue;
        Storage_t* sub = OpenSubStorage(d.c_str(), false);
        if (dest->TestDirPresent(d))
            throw errStg_e(d, d, StgErrStorageExist, StgMode_e::none);
        Storage_t* dsub = dest->CreateSubStorage(d.c_str(), false);
        // Below the top level the copy overwrites, and dest stays top so that it is skipped if it
        // lies in this tree.
        sub->CopyTreeExcluding(dsub, nullptr, dest);
        sub->Release();
        dsub->Release();
    }
}
