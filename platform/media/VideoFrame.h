#pragma once
// One decoded picture of a video, in the layout the window layer shows.

#include <cstdint>
#include <vector>

struct VideoFrame_t
{
    int width = 0;
    int height = 0;
    double time = 0.0;        // seconds from the start of the video when it is due
    double duration = 0.0;    // seconds it stays on screen
    // width × height pixels, row by row without padding; each 0xAARRGGBB as a uint32_t.
    std::vector<uint32_t> pixels;
};
