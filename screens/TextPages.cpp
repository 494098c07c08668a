/*
 * Loads the text pages. LoadTextLines builds the path in the application folder; LoadFileToGlobal
 * opens it and refuses anything that is not a regular file; ReadFileToGlobal measures the file by
 * seeking and reads it in a single fread. A file that cannot be read is logged and adds no lines;
 * a damaged one is logged and still split into lines by SplitTextLines.
 */
#include "screens/TextPages.h"

#include "core/DataFileReport.h"
#include "core/TextFileDamage.h"
#include "platform/fs/AppFolder.h"
#include "platform/fs/ResolvePath.h"

#include <limits>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

// Closes the file on every return path of LoadFileToGlobal.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<std::vector<char>> ReadFileToGlobal(FILE* file, uint32_t* size)
{
    if (!file)
        return std::nullopt;
    // The length is measured from the current position, so a file that has already been partly
    // read gives only what remains of it.
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const long end = std::ftell(file);
    if (end < start || std::fseek(file, start, SEEK_SET) != 0)
        return std::nullopt;
    // A length the 32-bit size cannot hold is not a page the game could show.
    const auto length = static_cast<unsigned long>(end - start);
    if (length > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    // The size is set before the allocation and the read, so it holds the length even when either
    // of them fails.
    if (size)
        *size = static_cast<uint32_t>(length);
    std::vector<char> bytes;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // A length of 0 skips the read: an empty file gives an empty vector, not nothing.
    if (length != 0 && std::fread(bytes.data(), 1, length, file) != length)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<char>> LoadFileToGlobal(const std::string& path, uint32_t* size)
{
    std::unique_ptr<FILE, FileCloser> file(FsOpenFile(path, "rb"));
    if (!file)
        return std::nullopt;
    // Only a plain file: a folder opens for reading too, and its reported length can be anything.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return ReadFileToGlobal(file.get(), size);
}

void SplitTextLines(const char* bytes, size_t size, std::vector<std::string>& lines)
{
    size_t lineStart = 0;
    size_t i = 0;
    while (i < size) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes + lineStart, i - lineStart);
            // An LF right after a terminator is taken into it: "a\n\nb" gives "a" and "b", while
            // "a\r\rb" gives "a", "" and "b".
            if (i + 1 < size && bytes[i + 1] == '\n')
                ++i;
            lineStart = i + 1;
        }
        ++i;
    }
    // The last line needs no terminator; a terminator at the very end leaves lineStart equal to
    // size, so it adds no empty line.
    if (lineStart < size)
        lines.emplace_back(bytes + lineStart, size - lineStart);
}

void LoadTextLines(const char* fileName, std::vector<std::string>& lines)
{
    uint32_t size = 0;
    const std::string path = FsAppFolder() + fileName;
    const std::optional<std::vector<char>> bytes = LoadFileToGlobal(path, &size);
    if (!bytes) {
        ReportDataFileUnread(path);
        return;
    }
    const std::string damage = TextFileDamage(std::string_view(bytes->data(), bytes->size()));
    if (!damage.empty())
        ReportDataFile(path, DataFault_e::Damaged, damage);
    SplitTextLines(bytes->data(), bytes->size(), lines);
}
