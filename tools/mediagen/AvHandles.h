#pragma once
// Owners of the FFmpeg objects the writers use, and the output file that encodes into a muxer.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace mediagen {

class CodecContext_t {
public:
    explicit CodecContext_t(const AVCodec* codec);
    ~CodecContext_t();
    CodecContext_t(const CodecContext_t&) = delete;
    CodecContext_t& operator=(const CodecContext_t&) = delete;
    AVCodecContext* Get() const { return m_context; }

private:
    AVCodecContext* m_context;
};

class Frame_t {
public:
    Frame_t();
    ~Frame_t();
    Frame_t(const Frame_t&) = delete;
    Frame_t& operator=(const Frame_t&) = delete;
    AVFrame* Get() const { return m_frame; }
    // Allocates the data buffers for the fields set on the frame (once), or makes the existing
    // ones writable again after an encoder kept a reference to them.
    void Prepare();

private:
    AVFrame* m_frame;
    bool m_allocated = false;
};

class OutputFile_t {
public:
    OutputFile_t(const std::string& path, const char* formatName);
    ~OutputFile_t();
    OutputFile_t(const OutputFile_t&) = delete;
    OutputFile_t& operator=(const OutputFile_t&) = delete;

    AVFormatContext* Get() const { return m_context; }
    // After every stream is set up: opens the file and writes the container header.
    void Open();
    // Sends one frame (null flushes the encoder) and writes every packet it gives back.
    void Encode(AVCodecContext* encoder, const AVFrame* frame, AVStream* stream);
    // Writes the container trailer and closes the file.
    void Close();

private:
    std::string m_path;
    AVFormatContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_open = false;
};

} // namespace mediagen
