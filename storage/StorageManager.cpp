/*
 * Keeps the open root storages in one function-local vector that owns them. OpenStorage normalises
 * the path, then either gives one more reference to a root already listed under it, or resolves
 * the directory on disk, makes a DirStorage_t and lists it. CloseAllStorages is registered with
 * atexit on the list's first use and releases roots until the list is empty.
 */
#include "storage/StorageManager.h"

#include "storage/DirStorage.h"
#include "storage/NativeDir.h"
#include "storage/StoragePath.h"

#include <algorithm>
#include <cstdlib>

StorageList_t& GetStorageList()
{
    // Made before CloseAllStorages is registered, so the exit clean-up runs while it still lives.
    static StorageList_t list;
    // The static initialiser runs once, so the exit function is registered once.
    static const bool registered = std::atexit(CloseAllStorages) == 0;
    (void)registered;
    return list;
}

void AddStorage(std::unique_ptr<Storage_t> root)
{
    if (root)
        GetStorageList().push_back(std::move(root));
}

std::unique_ptr<Storage_t> RemoveStorage(Storage_t* root)
{
    StorageList_t& list = GetStorageList();
    auto it = std::find_if(list.begin(), list.end(),
                           [root](const std::unique_ptr<Storage_t>& s) { return s.get() == root; });
    // An unlisted root gives null and leaves the list unchanged.
    if (it == list.end())
        return nullptr;
    std::unique_ptr<Storage_t> taken = std::move(*it);
    list.erase(it);
    return taken;
}

Storage_t* FindStorage(const char* path)
{
    if (!path)
        return nullptr;
    // A linear search that returns the first root whose path matches.
    for (const std::unique_ptr<Storage_t>& s : GetStorageList())
        if (StgEqualIgnoringCase(s->GetPath(), path))
            return s.get();
    return nullptr;
}

Storage_t* OpenStorage(const char* path, bool compressed)
{
    if (!path || !*path)
        return nullptr;
    std::string normalized = path;
    NormalizePath(normalized);
    if (Storage_t* open = FindStorage(normalized.c_str())) {
        open->AddRef();
        return open;
    }
    // The directory on disk: the path as given, with "/" between names and no trailing "/".
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    // For example, "/Data/Sub/" becomes "/Data/Sub"; a lone "/" stays, because the size must be
    // above 1.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    native = ResolveRootDirectory(native);
    // A directory that cannot be resolved gives null, and nothing is listed.
    if (native.empty())
        return nullptr;
    auto root = std::make_unique<DirStorage_t>(nullptr, normalized, compressed, std::move(native));
    Storage_t* made = root.get();
    AddStorage(std::move(root));
    // The list owns the object; this reference is the caller's.
    made->AddRef();
    return made;
}

void CloseAllStorages()
{
    StorageList_t& list = GetStorageList();
    // The loop works on the front rather than iterating, because Release changes the list. It ends
    // only once the releases have taken every root out.
    while (!list.empty())
        list.front()->Release();
    list.clear();
    // Frees the vector's own memory as well.
    list.shrink_to_fit();
}
