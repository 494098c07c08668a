/*
 * Adapts a stdio file, opened through the file layer's name resolution for binary reading, to the
 * MediaSource_t interface the decoder reads; each MediaFile_t owns its FILE and closes it when
 * destroyed.
 */
#include "platform/media/MediaSource.h"

#include "platform/fs/ResolvePath.h"

#include <cstdio>

namespace {

class MediaFile_t final : public MediaSource_t
{
public:
    explicit MediaFile_t(FILE* file) : m_file(file) {}
    ~MediaFile_t() override { std::fclose(m_file); }
    MediaFile_t(const MediaFile_t&) = delete;
    MediaFile_t& operator=(const MediaFile_t&) = delete;

    int Read(uint8_t* buffer, int size) override
    {
        if (size <= 0)
            return 0;
        const size_t n = std::fread(buffer, 1, static_cast<size_t>(size), m_file);
        // A short count also comes at the end of the file; only a zero count with the error flag
        // set reports failure, so bytes read before an error are still returned.
        if (n == 0 && std::ferror(m_file))
            return -1;
        return static_cast<int>(n);
    }

    int64_t Seek(int64_t offset, int whence) override
    {
        if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
            return -1;
        return ftello(m_file);
    }

    int64_t GetSize() override
    {
        const off_t here = ftello(m_file);
        // The size is found by seeking to the end and back, leaving the read position where it
        // was.
        if (here < 0 || fseeko(m_file, 0, SEEK_END) != 0)
            return -1;
        const off_t size = ftello(m_file);
        fseeko(m_file, here, SEEK_SET);
        return size;
    }

private:
    FILE* const m_file;
};

}  // namespace

std::unique_ptr<MediaSource_t> OpenMediaFile(const std::string& name)
{
    FILE* file = FsOpenFile(name, "rb");
    if (file == nullptr)
        return nullptr;
    return std::make_unique<MediaFile_t>(file);
}
