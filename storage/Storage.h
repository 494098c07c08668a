// Storage_t: a directory tree opened by name, and the files in it.
//
// A root storage is opened by path through the storage manager and shared by reference count;
// sub-storages are opened inside a storage for its sub-directories and belong to it. Files are
// opened by a name relative to the storage, then read, written, positioned, measured and closed
// through it. Every failure throws errStg_e. Names inside a storage are normalised (lower case,
// backslashes); see StoragePath.h.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class StorageFile_t;

class Storage_t
{
public:
    virtual ~Storage_t();
    Storage_t(const Storage_t&) = delete;
    Storage_t& operator=(const Storage_t&) = delete;

    // Does nothing.
    virtual void Flush() = 0;
    // Walks down the directory names (consumed from the front), opening sub-storages on the way
    // and, with `create`, making missing directories; gives the storage reached.
    virtual Storage_t* OpenChild(std::deque<std::string>& names, bool create) = 0;
    // Forgets the open child of exactly that name; it stays owned by this storage.
    virtual void DetachChild(const std::string& name) = 0;

    // Mode 0 reads, 1 writes (creating or emptying the file). The name may hold directories.
    virtual StorageFile_t* OpenFile(const std::string& name, int32_t mode) = 0;
    // Closes the file and deletes the handle; the caller's pointer is left as it was.
    virtual void CloseFile(StorageFile_t** file) = 0;
    virtual void ReadFile(StorageFile_t** file, void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual void WriteFile(StorageFile_t** file, const void* buffer, uint32_t count, uint32_t* written) = 0;
    // Origin 0 from the start (also any origin but 1 and 2), 1 from the current position, 2 from
    // the end.
    virtual void Seek(StorageFile_t** file, int32_t origin, int32_t offset, uint32_t* position) = 0;
    // For a compressed file, the uncompressed size.
    virtual uint32_t Size(StorageFile_t** file) = 0;

    virtual bool TestFilePresent(const std::string& name) = 0;
    virtual bool TestDirPresent(const std::string& name) = 0;
    // Makes the directory and every missing one above it.
    virtual void CreateDir(const std::string& name) = 0;
    // Removes one empty directory.
    virtual void DeleteDir(const std::string& name) = 0;
    // Deletes everything below the storage; its own directory stays, empty.
    virtual void DeleteTree() = 0;
    virtual void DeleteFile(const std::string& name) = 0;
    // Appends the lower-cased names of the matching entries, sorted by name.
    virtual void List(const std::string& pattern, bool files, bool directories,
                      std::vector<std::string>& out) = 0;
    // The sub-storage of an existing sub-directory path (any depth), owned by this storage.
    virtual Storage_t* OpenSubStorage(const char* path, bool compressed) = 0;
    // Gives back a reference to a root storage; a sub-storage ignores it.
    virtual void Release() = 0;
    // As OpenSubStorage, making missing directories.
    virtual Storage_t* CreateSubStorage(const char* path, bool compressed) = 0;

    // Copies one file of this storage into `dest` under `destName`.
    virtual void CopyFile(Storage_t* dest, const std::string& destName, const std::string& srcName);
    // Copies every file, then every sub-directory but those named like `skip` (ignoring case),
    // recursively, overwriting what is there.
    virtual void CopyTree(Storage_t* dest, const char* skip);
    // As CopyTree without a skip name, refusing a file (code 20) or directory (code 21) already
    // present at the top level of the destination.
    virtual void CopyTreeNoOverwrite(Storage_t* dest);

    // 0 for the directory storage.
    virtual int32_t GetKind() = 0;

    const char* GetPath() const { return m_FullPath.c_str(); }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool IsCompressed() const { return m_Compressed; }
    void AddRef() { ++m_RefCount; }
    Storage_t* GetParent() const { return m_pParent; }

protected:
    friend class DirStorage_t;

    Storage_t() = default;

    // CopyTree that leaves out the source directory that is the copy's top destination, so a
    // tree copied into its own sub-directory does not copy what it is writing.
    void CopyTreeExcluding(Storage_t* dest, const char* skip, Storage_t* top);
    // The files and directories a tree copy walks; false when there is nothing to copy (the
    // destination is this directory).
    bool ListForCopy(Storage_t* dest, std::vector<std::string>& files, std::vector<std::string>& dirs);
    // Whether the sub-directory `dir` of this storage is the copy's top destination.
    bool IsCopyDestination(const std::string& dir, Storage_t* top);

    bool m_Compressed = false;
    Storage_t* m_pParent = nullptr;
    // Open sub-storages, found by name, in the order first opened.
    std::vector<std::unique_ptr<Storage_t>> m_Children;
    // Sub-storages detached by DeleteDir or DeleteTree: no longer found by name, still owned.
    std::vector<std::unique_ptr<Storage_t>> m_Detached;
    std::string m_FullPath;
    std::string m_Name;
    int32_t m_RefCount = 0;
};

// True for the same object, or for two directory storages whose full paths are equal ignoring
// case; false when either is null.
bool IsSameStorage(Storage_t* a, Storage_t* b);
