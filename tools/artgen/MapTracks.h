#pragma once
// The journey: five tracks of points across the valley map and the journey's end, with each
// point's place on the 800x600 screen, the size of its marker and the score to reach there. The
// same list draws the route on the map pictures and writes "map.ini".

#include <string>
#include <vector>

namespace artgen {

struct TrackPoint_t {
    double x, y;    // screen pixels
    double size;    // marker size factor: the marker is 128 x size pixels square
    int score;      // score to reach at this point
};

using Track_t = std::vector<TrackPoint_t>;

// Tracks 1 to 6 (index 0 is track 1); the sixth holds the journey's end alone.
const std::vector<Track_t>& JourneyTracks();

// "map.ini" in the form the journey map reads: sections track01 to track06 with keys x%02d,
// y%02d, s%02d and p%02d, lines ending in CR LF.
std::string MapIniText();

// The screen rectangles of the map's buttons and animated scenery, which no point may cover.
struct ScreenRect_t {
    double left, top, right, bottom;
};
const std::vector<ScreenRect_t>& MapKeepClear();

} // namespace artgen
