// The storage manager: the one list of open root storages.
//
// OpenStorage opens a directory as a root storage, or gives out one more reference to the root
// already open for the same path; Storage_t::Release gives a reference back and the last one
// destroys the root with all its sub-storages. At program exit every root still open is
// released.
#pragma once

#include "storage/Storage.h"

#include <memory>
#include <vector>

using StorageList_t = std::vector<std::unique_ptr<Storage_t>>;

// An absolute directory path ("\" or "/" between names, any case where the directory on disk
// leaves no doubt). The caller holds one reference. None for no path, an empty or relative one,
// or a directory that cannot be entered; the compressed flag is used only when the root is made.
Storage_t* OpenStorage(const char* path, bool compressed);

// The open root whose full path equals the text ignoring case, or none.
Storage_t* FindStorage(const char* path);

// Appends a root to the list, which then owns it.
void AddStorage(std::unique_ptr<Storage_t> root);
// Takes a root out of the list and hands it back (null when it is not there).
std::unique_ptr<Storage_t> RemoveStorage(Storage_t* root);

// The list, made at first use; that first use also arranges CloseAllStorages for program exit.
StorageList_t& GetStorageList();

// Releases every open root as often as it is held, so each is destroyed. Files still open are
// not closed.
void CloseAllStorages();
