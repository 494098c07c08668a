/*
 * RAII owners for FFmpeg objects: each constructor turns a failed allocation into an exception
 * through AvRequire or AvCheck, and each destructor frees what was allocated. OutputFile_t has to
 * be used in order. Construct it to get the muxer context and a packet that every Encode call
 * reuses. Add the streams, then call Open to write the header. Call Encode once per frame, then
 * with null to flush. Call Close to write the trailer.
 */
#include "tools/mediagen/AvHandles.h"

#include "tools/mediagen/AvCheck.h"

namespace mediagen {

CodecContext_t::CodecContext_t(const AVCodec* codec)
    : m_context(AvRequire(avcodec_alloc_context3(codec), "codec context"))
{
}

CodecContext_t::~CodecContext_t() { avcodec_free_context(&m_context); }

Frame_t::Frame_t() : m_frame(AvRequire(av_frame_alloc(), "frame")) {}

Frame_t::~Frame_t() { av_frame_free(&m_frame); }

void Frame_t::Prepare()
{
    // The first call allocates buffers from the format, size or sample count already set on the
    // frame. Later calls keep those buffers and copy them only if an encoder still holds a
    // reference.
    if (!m_allocated) {
        AvCheck(av_frame_get_buffer(m_frame, 0), "frame buffers");
        m_allocated = true;
    } else {
        AvCheck(av_frame_make_writable(m_frame), "writable frame");
    }
}

OutputFile_t::OutputFile_t(const std::string& path, const char* formatName) : m_path(path)
{
    AvCheck(avformat_alloc_output_context2(&m_context, nullptr, formatName, path.c_str()), "output container");
    m_packet = AvRequire(av_packet_alloc(), "packet");
}

OutputFile_t::~OutputFile_t()
{
    // pb is only set once Open's avio_open has succeeded, so this closes a file left open when
    // Close was never reached, for example after an exception.
    if (m_context != nullptr && m_context->pb != nullptr)
        avio_closep(&m_context->pb);
    avformat_free_context(m_context);
    av_packet_free(&m_packet);
}

void OutputFile_t::Open()
{
    AvCheck(avio_open(&m_context->pb, m_path.c_str(), AVIO_FLAG_WRITE), ("opening " + m_path).c_str());
    AvCheck(avformat_write_header(m_context, nullptr), "container header");
    m_open = true;
}

void OutputFile_t::Encode(AVCodecContext* encoder, const AVFrame* frame, AVStream* stream)
{
    AvCheck(avcodec_send_frame(encoder, frame), "encoding");
    for (;;) {
        const int got = avcodec_receive_packet(encoder, m_packet);
        // EAGAIN means the encoder wants more input, and EOF means a null flush has drained it;
        // both end the loop without an error.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return;
        AvCheck(got, "encoded packet");
        // Packets carry the encoder's time base, which can differ from the stream's once the
        // header is written, so the timestamps are converted before muxing.
        av_packet_rescale_ts(m_packet, encoder->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        AvCheck(av_interleaved_write_frame(m_context, m_packet), "writing a packet");
    }
}

void OutputFile_t::Close()
{
    // Close does nothing if Open never finished or Close already ran, so a second call does not
    // write a second trailer.
    if (!m_open)
        return;
    AvCheck(av_write_trailer(m_context), "container trailer");
    AvCheck(avio_closep(&m_context->pb), "closing the file");
    m_open = false;
}

} // namespace mediagen
