#pragma once
// The game's three-float vector: world positions and sizes of the elements (world units are virtual
// screen pixels divided by 3, origin at the screen centre, y up).

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vec3&) const = default;
};
