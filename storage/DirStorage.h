// DirStorage_t: a storage backed by a directory of the file system.
//
// Besides its normalised full path, each storage keeps its directory on disk: for a root the
// path it was opened with, for a sub-storage its parent's directory and the entry found there
// (exact name, else ignoring case). Files are found the same way; a new file or directory gets
// the normalised (lower-case) name. Names that would leave the storage's tree ("..", ".",
// rooted names, names holding ":") are treated as missing. The process's current directory is
// never read or changed.
#pragma once

#include "storage/Storage.h"

class DirStorage_t : public Storage_t
{
public:
    // parent: the storage it is opened in, or null for a root; name: the root's normalised path,
    // or one normalised directory name; nativeDir: its directory on disk.
    DirStorage_t(Storage_t* parent, std::string name, bool compressed, std::string nativeDir);
    ~DirStorage_t() override;

    void Flush() override;
    Storage_t* OpenChild(std::deque<std::string>& names, bool create) override;
    void DetachChild(const std::string& name) override;
    StorageFile_t* OpenFile(const std::string& name, int32_t mode) override;
    void CloseFile(StorageFile_t** file) override;
    void ReadFile(StorageFile_t** file, void* buffer, uint32_t count, uint32_t* read) override;
    void WriteFile(StorageFile_t** file, const void* buffer, uint32_t count, uint32_t* written) override;
    void Seek(StorageFile_t** file, int32_t origin, int32_t offset, uint32_t* position) override;
    uint32_t Size(StorageFile_t** file) override;
    bool TestFilePresent(const std::string& name) override;
    bool TestDirPresent(const std::string& name) override;
    void CreateDir(const std::string& name) override;
    void DeleteDir(const std::string& name) override;
    void DeleteTree() override;
    void DeleteFile(const std::string& name) override;
    void List(const std::string& pattern, bool files, bool directories,
              std::vector<std::string>& out) override;
    Storage_t* OpenSubStorage(const char* path, bool compressed) override;
    void Release() override;
    Storage_t* CreateSubStorage(const char* path, bool compressed) override;
    int32_t GetKind() override;

    const char* GetName() const { return m_Name.c_str(); }
    // The storage's directory on disk.
    const std::string& GetNativeDir() const { return m_NativeDir; }

private:
    DirStorage_t* Walk(std::deque<std::string>& names, bool create);
    Storage_t* OpenSub(const char* path, bool compressed, bool create);
    // Takes a child out of either list without destroying it.
    void ForgetChild(const Storage_t* child);
    void CloseChildren();

    std::string m_NativeDir;
};
