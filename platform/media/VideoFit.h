#pragma once
// Placement of a video picture in an area: as large as fits with its proportions kept, centred, so the rest
// of the area is left black.

struct VideoRect_t
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const VideoRect_t&) const = default;
};

// The rectangle of a width × height picture fitted into an areaWidth × areaHeight area; empty when either
// has no size.
VideoRect_t FitVideo(int width, int height, int areaWidth, int areaHeight);
