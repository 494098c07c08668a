#pragma once
// Turns a negative FFmpeg result into an exception that names the failed step.

#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace mediagen {

inline int AvCheck(int result, const char* what)
{
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
    return result;
}

template <typename T>
T* AvRequire(T* pointer, const char* what)
{
    if (pointer == nullptr)
        throw std::runtime_error(std::string(what) + ": out of memory or not available");
    return pointer;
}

} // namespace mediagen
