/*
 * Holds the storage's error texts and builds an errStg_e's message from them. g_StgTexts is
 * registered under "StgErr" by a global object's constructor, and StgErrText looks keys up in the
 * same array. Text maps the code to a key through kCodeKeys and the mode to a line through
 * kModeTexts, then joins them with the names into a per-thread buffer.
 */
#include "storage/StorageError.h"

#include "core/ErrorRegistry.h"

#include <iterator>
#include <utility>

namespace {

// In registration order.
ErrorText_t g_StgTexts[] = {
    {"StgErrTitle", "Storage errror"},
    {"StgErrGeneric", "Generic errror"},
    {"StgErrArg", "Invalid argument"},
    {"StgErrDir", "Invalid directory"},
    {"StgErrFileHandle", "Invalid file handle"},
    {"StgErrStgHandle", "Invalid storage handle"},
    {"StgErrFileMode", "Invalid File Mode"},
    {"StgErrOpenStream", "Open stream error"},
    {"StgErrOpenStg", "Open storage error"},
    {"StgErrCreateStg", "Create storage error"},
    {"StgErrOpenFile", "Open file error"},
    {"StgErrFileIsUsed", "File is already used"},
    {"StgErrStgMode", "Invalid storage mode"},
    {"StgErrFileSize", "File size error"},
    {"StgErrSeek", "Seek error"},
    {"StgErrRead", "Read error"},
    {"StgErrWrite", "Write error"},
    {"StgErrStat", "Stat error"},
    {"StgErrDel", "Deleting error"},
    {"StgErrMem", "Memory error"},
    {"StgErrNotRealized", "Function is not realized"},
    {"StgErrUnknown", "Unknown error"},
    {"StgErrFileExist", "File is already exist"},
    {"StgErrStorageExist", "Storage is already exist"},
    {"CriticalError", "Stg critical errror"},
    {"StgText", "Storage name : "},
    {"FileText", "File name : "},
};

// Keys of codes 1 to 22, by code.
const char* const kCodeKeys[] = {
    nullptr,           "StgErrGeneric",    "StgErrArg",        "StgErrDir",
    "StgErrFileHandle", "StgErrStgHandle", "StgErrFileMode",   "StgErrOpenStream",
    "StgErrOpenStg",   "StgErrCreateStg",  "StgErrOpenFile",   "StgErrFileIsUsed",
    "StgErrStgMode",   "StgErrFileSize",   "StgErrSeek",       "StgErrRead",
    "StgErrWrite",     "StgErrStat",       "StgErrDel",        "StgErrMem",
    "StgErrFileExist", "StgErrStorageExist", "StgErrNotRealized",
};

// Indexed by StgMode_e values 0 to 12; none (13) has no entry.
const char* const kModeTexts[] = {
    "Mode=TestFilePresent", "Mode=TestDirPresent", "Mode=seek",        "Mode=size",
    "Mode=openStg",         "Mode=openFileRead",   "Mode=openFileWrite", "Mode=CloseFile",
    "Mode=ReadFile",        "Mode=WriteFile",      "Mode=CreateDir",   "Mode=DeleteDir",
    "Mode=DeleteFile",
};

struct StgTextRegistration_t
{
    // Runs while globals are constructed, so the texts are registered before main starts.
    StgTextRegistration_t() { RegisterErrorTexts("StgErr", g_StgTexts, std::size(g_StgTexts)); }
};

const StgTextRegistration_t g_StgTextRegistration;

} // namespace

const char* StgErrText(const char* key)
{
    return FindErrorText(g_StgTexts, std::size(g_StgTexts), key);
}

errStg_e::errStg_e(std::string storageName, std::string fileName, int32_t code, StgMode_e mode)
    : m_StorageName(std::move(storageName)), m_FileName(std::move(fileName)), m_Code(code), m_Mode(mode)
{
}

const char* errStg_e::Title() const
{
    return StgErrText("StgErrTitle");
}

const char* errStg_e::Text() const
{
    // thread_local keeps the returned pointer valid after return and keeps threads from
    // overwriting each other's message.
    thread_local std::string buffer;
    // kCodeKeys[0] is null, so code 0 and any code outside 1 to 22 take "StgErrUnknown". For
    // example, code 15 gives "StgErrRead", which reads "Read error".
    bool known = m_Code >= 1 && m_Code <= 22;
    // Assignment replaces the previous message and keeps the buffer's capacity.
    buffer = StgErrText(known ? kCodeKeys[m_Code] : "StgErrUnknown");
    buffer += "\r\n";
    buffer += StgErrText("StgText");
    buffer += m_StorageName;
    buffer += "\r\n";
    buffer += StgErrText("FileText");
    buffer += m_FileName;
    int32_t mode = static_cast<int32_t>(m_Mode);
    // For example, code 15, storage "\data", file "a.bin" and mode ReadFile give "Read error",
    // "Storage name : \data", "File name : a.bin" and "Mode=ReadFile" on four lines.
    if (mode != static_cast<int32_t>(StgMode_e::none)) {
        buffer += "\r\n";
        if (mode >= 0 && mode <= 12)
            buffer += kModeTexts[mode];
    }
    return buffer.c_str();
}
