#pragma once
// Owners of the FFmpeg objects: AvPtr_t<T> frees its object with the library's own release call.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

struct AvFree_t
{
    // An input opened with avformat_open_input.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
    // A custom reader, with its buffer.
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(SwrContext* context) const { swr_free(&context); }
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

template <class T>
using AvPtr_t = std::unique_ptr<T, AvFree_t>;
