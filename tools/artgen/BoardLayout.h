#pragma once
// Where things lie on the 800x600 game board, in screen pixels: the five stone tracks, the bands
// redrawn over the stones, the key lamps, and the places of the numbers, labels, side pictures and
// grooves that need a plain ground.

#include <array>

namespace artgen::board {

constexpr std::array<double, 5> kTrackX = {250, 325, 400, 473, 548};  // left to right
// The column area runs from x 172 to 628, but the second groove of the Story Mode slots reaches to
// x 204, so the well is drawn narrower and the plain sides reach in to it.
constexpr double kWellLeft = 212, kWellRight = 586;
constexpr double kTopBand = 39;      // y 0-39 is drawn again over the stones
constexpr double kBottomBand = 561;  // y 561-600 likewise
constexpr double kRestY = 546;       // centre of a bottom stone; stones rest upward in 30 px steps
constexpr double kStone = 30;
constexpr std::array<double, 4> kLampX = {252, 326, 474, 548};
constexpr double kLampY = 566;       // lamps are 100x75 quads around these centres

struct Rect_t {
    double left, top, right, bottom;
};

// The board's items, as their quads fall on the screen.
constexpr Rect_t kLevelLabel = {72, 54.5, 181, 109.7};
constexpr Rect_t kScoreLabel = {621, 54.5, 729, 109.7};
constexpr Rect_t kGoalLabel = {588.3, 193.8, 655.5, 228};
constexpr Rect_t kSideLeft = {87.4, 250.7, 159.4, 534.5};
constexpr Rect_t kSideRight = {643.7, 250.7, 715.7, 534.5};
constexpr Rect_t kLogo = {258.4, 0, 541.6, 35.2};
// Where the score, journey target and level numbers are drawn.
constexpr double kScoreRight = 748.8, kScoreY = 150, kTargetY = 213, kLevelX = 130, kLevelY = 150;
// Story Mode grooves and the trophy being played for, centres (70x70 and 64x64).
constexpr std::array<std::array<double, 2>, 6> kGrooveSlots = {{{90, 304}, {169, 304}, {90, 396}, {169, 396}, {90, 488}, {169, 488}}};
constexpr std::array<double, 2> kCurrentTrophy = {678, 396};

} // namespace artgen::board
