#pragma once
// The tutorial figures, one for each column key (indexes 0 to 3): the figure's picture rectangle and the
// anchor point it is placed at, in pixels of the 800 x 600 screen. The figure's speech lines are set
// around the rectangle's centre.
#include <array>

#include "platform/window/WindowLayer.h"

inline constexpr int kTutorFigureCount = 4;

extern const std::array<WindowRect_t, kTutorFigureCount> g_TutorFigureRects;
extern const std::array<WindowPoint_t, kTutorFigureCount> g_TutorFigureAnchors;
