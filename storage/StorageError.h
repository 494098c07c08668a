// errStg_e: the one exception type of the storage.
//
// It carries the storage's name (as a rule its full path), the file or directory concerned, an
// error code from 1 to 22 and the operation under way. Its texts are named error texts of the
// module "StgErr", registered with English defaults while global objects are constructed.
#pragma once

#include "core/Error.h"

#include <cstdint>
#include <string>

// The storage operation an errStg_e reports; `none` adds no mode line to the message.
enum class StgMode_e : int32_t
{
    TestFilePresent = 0,
    TestDirPresent = 1,
    seek = 2,
    size = 3,
    openStg = 4,
    openFileRead = 5,
    openFileWrite = 6,
    CloseFile = 7,
    ReadFile = 8,
    WriteFile = 9,
    CreateDir = 10,
    DeleteDir = 11,
    DeleteFile = 12,
    none = 13,
};

// Error codes; codes without a raiser keep their texts for messages.
enum StgErrCode_e : int32_t
{
    StgErrGeneric = 1,
    StgErrArg = 2,
    StgErrDir = 3,
    StgErrFileHandle = 4,
    StgErrStgHandle = 5,
    StgErrFileMode = 6,
    StgErrOpenStream = 7,
    StgErrOpenStg = 8,
    StgErrCreateStg = 9,
    StgErrOpenFile = 10,
    StgErrFileIsUsed = 11,
    StgErrStgMode = 12,
    StgErrFileSize = 13,
    StgErrSeek = 14,
    StgErrRead = 15,
    StgErrWrite = 16,
    StgErrStat = 17,
    StgErrDel = 18,
    StgErrMem = 19,
    StgErrFileExist = 20,
    StgErrStorageExist = 21,
    StgErrNotRealized = 22,
};

class errStg_e final : public err_e
{
public:
    errStg_e(std::string storageName, std::string fileName, int32_t code, StgMode_e mode);
    errStg_e(const errStg_e&) = default;
    errStg_e& operator=(const errStg_e&) = default;

    // "Storage errror".
    const char* Title() const override;
    // The code's text, then "Storage name : " and the storage name, "File name : " and the file
    // name, and for modes 0 to 12 a "Mode=..." line, joined by "\r\n". The text lives in a
    // per-thread buffer that grows to fit; it stays valid until the next call on the same thread.
    const char* Text() const override;

    const std::string& GetStorageName() const { return m_StorageName; }
    const std::string& GetFileName() const { return m_FileName; }
    int32_t GetCode() const { return m_Code; }
    StgMode_e GetMode() const { return m_Mode; }

private:
    std::string m_StorageName;
    std::string m_FileName;
    int32_t m_Code;
    StgMode_e m_Mode;
};

// The current text of one key of the module "StgErr" ("StgErrRead", "StgText", ...); null for a
// key the storage does not register.
const char* StgErrText(const char* key);
