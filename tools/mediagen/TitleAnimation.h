#pragma once
// The intro: gems fall into five glowing columns, a run of three lights up in the centre, every gem
// flies up into the title, and the title card stands: "VELMORA" in gold over a night sky, a row of
// the five gems and the line beneath. The last frame is the title card the game's logo repeats.

#include <cairo.h>

#include <vector>

namespace mediagen {

class TitleAnimation_t {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr double kSeconds = 8.0;
    // The moment the gems leave the columns and the moment the title flashes up.
    static constexpr double kFlyStart = 3.45;
    static constexpr double kTitleMoment = 4.25;

    // Draws the frame at `t` seconds into a surface of kWidth × kHeight.
    void Draw(cairo_t* cr, double t) const;

    // When each falling gem lands, for the sound track; in landing order.
    static std::vector<double> LandingTimes();
    // The moment the centre run of three lights up.
    static double RunMoment();
};

} // namespace mediagen
