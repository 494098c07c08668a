/*
 * Defines both figure tables, matched by index; each rectangle's last two numbers are its first
 * two plus 320.
 */
#include "elements/TutorFigures.h"

const std::array<WindowRect_t, kTutorFigureCount> g_TutorFigureRects = {{
    {44, 256, 364, 576},
    {119, 256, 439, 576},
    {266, 256, 586, 576},
    {342, 254, 662, 574},
}};
const std::array<WindowPoint_t, kTutorFigureCount> g_TutorFigureAnchors = {{
    {252, 572},
    {327, 573},
    {475, 573},
    {550, 570},
}};
