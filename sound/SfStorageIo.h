#pragma once
// libsndfile's virtual I/O over a StorageFile_t, for reading only. The callbacks never let an
// exception into the library: a failure reads 0 bytes, and seeks and tells give -1.

#include <sndfile.h>

class StorageFile_t;

sf_count_t SfStorageLength(void* source);
// Whence 0, 1 and 2 as SEEK_SET, SEEK_CUR and SEEK_END; any other is taken from the start. An
// offset beyond 32 bits is refused. Gives the new position.
sf_count_t SfStorageSeek(sf_count_t offset, int whence, void* source);
// Items of itemSize bytes, read in pieces of at most 1 GiB until the file gives no more; gives
// the whole items read (the bytes of a last part item are read all the same).
sf_count_t SfStorageRead(void* destination, sf_count_t itemSize, sf_count_t itemCount, void* source);
sf_count_t SfStorageTell(void* source);
// Closes the handle (the library has no close of its own in its virtual I/O).
void SfStorageClose(StorageFile_t* file);

// The record to hand to sf_open_virtual.
SF_VIRTUAL_IO SfStorageIo();
