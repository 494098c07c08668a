// StorageFile_t: an open file of a storage, or a block of memory read like one.
//
// A handle made by Storage_t::OpenFile belongs to the caller until it is closed through its
// storage (StorageFile_t::Close or Storage_t::CloseFile), which deletes the handle. A memory
// handle made by StorageFile_t::CreateInMemory has no storage: Close frees its memory block and
// leaves the handle object, which its creator deletes. Readers use the handle's own functions and
// never ask which kind of source they read.
#pragma once

#include "storage/NativeFile.h"

#include <cstdint>
#include <memory>
#include <string>

class Storage_t;
class DirStorage_t;
class CompressedStream_t;
class MemBuffer_t;

class StorageFile_t
{
public:
    StorageFile_t();
    // Frees whatever source is still held; a storage's handle is normally gone through its
    // storage before.
    virtual ~StorageFile_t();
    StorageFile_t(const StorageFile_t&) = delete;
    StorageFile_t& operator=(const StorageFile_t&) = delete;

    // A handle over a memory block: copied (copy true) or read in place, in which case the block
    // must outlive the handle's Close. A copy that cannot be allocated throws errStg_e code 19.
    static StorageFile_t* CreateInMemory(const void* data, uint32_t size, bool copy);

    // Up to `count` bytes; fewer near the end, 0 at the end. A storage's failure throws errStg_e.
    void Read(void* buffer, uint32_t count, uint32_t* read);
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    void Seek(int32_t origin, int32_t offset, uint32_t* position);
    uint32_t Tell();
    // For a compressed file, the uncompressed size.
    uint32_t GetSize();
    // A storage's handle: closes it through the storage, after which this object is gone. A
    // memory handle: frees the block; a second Close does nothing.
    void Close();

    // The file's own name, lower case and without directories; empty for a memory handle.
    const char* GetName() const { return m_Name.c_str(); }
    StorageFile_t* Self() { return this; }
    // The storage that opened the file; null for a memory handle.
    Storage_t* GetStorage() const { return m_pStorage; }
    // 0 opened for reading, 1 for writing.
    int32_t GetMode() const { return m_Mode; }
    // 0 plain file or memory block, 1 compressed stream.
    int32_t GetKind() const { return m_Kind; }

private:
    friend class DirStorage_t;

    Storage_t* m_pStorage = nullptr;
    std::string m_Name;
    int32_t m_Mode = 0;
    NativeFile_t m_File;                          // plain file
    std::unique_ptr<CompressedStream_t> m_pStream; // compressed file
    std::unique_ptr<MemBuffer_t> m_pMem;          // memory block
    int32_t m_Kind = 0;
};

// StorageFile_t::Read, refusing a null handle with errStg_e code 2 (mode ReadFile, no names).
void ReadChecked(StorageFile_t** file, void* buffer, uint32_t count, uint32_t* read);
// StorageFile_t::GetSize, refusing a null handle with errStg_e code 2 (mode size, no names).
uint32_t SizeChecked(StorageFile_t** file);
