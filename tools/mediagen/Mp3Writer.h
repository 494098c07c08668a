#pragma once
// Encodes a stereo buffer as an MP3 file (LAME through libavcodec) with the header that tells
// decoders the encoder's delay and padding, so that the decoded length equals the buffer's.

#include "tools/mediagen/StereoBuffer.h"

#include <string>

namespace mediagen {

void WriteMp3(const std::string& path, const StereoBuffer_t& buffer, int bitRate);

} // namespace mediagen
