/*
 * Routes each StorageFile_t call to its source. A handle opened by a storage goes back through
 * that storage's virtual file calls, a memory handle goes to its MemBuffer_t, and a handle with
 * neither reports zero. ReadChecked and SizeChecked put a null-handle check in front of Read and
 * GetSize.
 */
#include "storage/StorageFile.h"

#include "storage/CompressedStream.h"
#include "storage/MemBuffer.h"
#include "storage/Storage.h"
#include "storage/StorageError.h"

StorageFile_t::StorageFile_t() = default;

StorageFile_t::~StorageFile_t() = default;

StorageFile_t* StorageFile_t::CreateInMemory(const void* data, uint32_t size, bool copy)
{
    // Held in a unique_ptr until the buffer exists, so a failed buffer allocation does not leak
    // the handle.
    auto file = std::make_unique<StorageFile_t>();
    file->m_pMem = std::make_unique<MemBuffer_t>(data, size, copy);
    return file.release();
}

void StorageFile_t::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (m_pStorage) {
        // The storage calls take a handle's address, and `this` has none, so a local holds it.
        StorageFile_t* self = this;
        m_pStorage->ReadFile(&self, buffer, count, read);
    } else if (m_pMem) {
        m_pMem->Read(buffer, count, read);
    } else if (read) {
        *read = 0;
    }
}

void StorageFile_t::Seek(int32_t origin, int32_t offset, uint32_t* position)
{
    if (m_pStorage) {
        StorageFile_t* self = this;
        m_pStorage->Seek(&self, origin, offset, position);
    } else if (m_pMem) {
        m_pMem->Seek(origin, offset, position);
    } else if (position) {
        *position = 0;
    }
}

uint32_t StorageFile_t::Tell()
{
    uint32_t position = 0;
    // A seek of 0 from the current position; the result stays 0 for a handle with no source.
    Seek(1, 0, &position);
    return position;
}

uint32_t StorageFile_t::GetSize()
{
    if (m_pStorage) {
        StorageFile_t* self = this;
        return m_pStorage->Size(&self);
    }
    return m_pMem ? m_pMem->GetSize() : 0;
}

void StorageFile_t::Close()
{
    if (m_pStorage) {
        StorageFile_t* self = this;
        m_pStorage->CloseFile(&self);
        // CloseFile deletes this object, so nothing may touch a member after it.
        return;
    }
    // Frees the memory block; a second Close resets a null pointer and does nothing.
    m_pMem.reset();
}

void ReadChecked(StorageFile_t** file, void* buffer, uint32_t count, uint32_t* read)
{
    if (!file || !*file)
        throw errStg_e("", "", StgErrArg, StgMode_e::ReadFile);
    (*file)->Read(buffer, count, read);
}

uint32_t SizeChecked(StorageFile_t** file)
{
    if (!file || !*file)
        throw errStg_e("", "", StgErrArg, StgMode_e::size);
    return (*file)->GetSize();
}
