#pragma once
// The pieces of the per-frame behaviour (CElement::FrameMove) that live in files of their own: the frame
// reads its desk once and hands that to the branch of the element's column and kind.
#include "elements/Mat4.h"
#include "elements/Vec3.h"

class CDesk;
class CElement;

struct BehaviourFrame_t
{
    CDesk* desk;
    float t;   // the desk clock's time
    float dt;  // the time between its last two ticks
    int style; // the desk's game style
};

// Gem column geometry, in world units.
inline constexpr float kGemColumnX[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479168f};
inline constexpr float kFloorY = -92.0f;
inline constexpr float kStonePitch = 10.0f;

// A z rotation in the row-vector convention.
Mat4 RotationZ(float radians);
// An x rotation in the row-vector convention: y' = y cos a - z sin a, z' = y sin a + z cos a.
Mat4 RotationX(float radians);
// A scale in x and y.
Mat4 ScaleXY(float factor);
// The matrix with its translation row set to a position.
void SetTranslation(Mat4& matrix, const Vec3& position);

// Stones of a gem column: falling, landing, resting, lowering (ElementBehaviour.cpp).
void MoveStone(CElement& element, const BehaviourFrame_t& frame);
// The bomb's contact with the stone below, in place of resting (ElementSpecialStones.cpp).
void HitWithBomb(CElement& bomb, const BehaviourFrame_t& frame);
// The watch, joker and mine reactions in a scoring column, after the stone's move.
void ReactInScoringColumn(CElement& element, const BehaviourFrame_t& frame);
// The flare of the board's backdrop; it builds its own world matrix.
void MoveFlare(CElement& flare, const BehaviourFrame_t& frame);
// The main menu's lid plates and option markers (ElementMenuLid.cpp).
void MoveMenuLid(CElement& element, const BehaviourFrame_t& frame);
// A key lamp of the board backdrop, lit while its column key's move is pending (ElementBoardLights.cpp).
void MoveKeyLamp(CElement& lamp, const BehaviourFrame_t& frame);
// A level-up firework sprite in flight; its world matrix is left as it is.
void MoveFirework(CElement& sprite, const BehaviourFrame_t& frame);
// Everything in the desk's extra column (ElementExtraColumn.cpp).
void MoveInExtraColumn(CElement& element, const BehaviourFrame_t& frame);
// The journey map's pictures, scenery, buttons and track points (MapBehaviour.cpp): false for an element
// that is none of these.
bool MoveOnJourneyMap(CElement& element, const BehaviourFrame_t& frame);
// The trophy view's holder, grooves and trophies (inHolder), or a won trophy in flight to its groove.
void MoveTrophy(CElement& element, const BehaviourFrame_t& frame, bool inHolder);
// The "+%d" popup of points on the game's board desk.
void ShowPointsOnBoard(double points, const Vec3& position);
