#pragma once
// Smooth value noise for the grain of stone, sand, wood and paper, the same on every run.

#include "tools/artgen/Colour.h"

#include <cairo.h>

#include <cstdint>

namespace artgen {

// Smooth noise in 0..1 with features about one unit apart.
double ValueNoise(double x, double y, std::uint32_t seed);

// Several octaves of value noise, in 0..1; scale is the size of the largest features in pixels.
double Fbm(double x, double y, double scale, int octaves, std::uint32_t seed);

struct Grain_t {
    Rgb_t dark;
    Rgb_t light;
    double scale = 40;      // pixels
    int octaves = 4;
    double alpha = 1.0;
    double stretchX = 1.0;  // > 1 pulls the grain out sideways (wood, strata)
    std::uint32_t seed = 1;
};

// Paints the grain over the device rectangle (x, y, w, h) through the current clip.
void PaintGrain(cairo_t* cr, int x, int y, int w, int h, const Grain_t& grain);

} // namespace artgen
