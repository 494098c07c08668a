#pragma once
// The game's three-float vector: world positions, velocities and sizes of the elements (world units are
// virtual screen pixels divided by 3, origin at the screen centre, y up). Arithmetic is plain single
// precision, one operation per component; equality is exact.

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3& operator+=(const Vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3 operator+(const Vec3& v) const { return Vec3{x + v.x, y + v.y, z + v.z}; }
    Vec3 operator-(const Vec3& v) const { return Vec3{x - v.x, y - v.y, z - v.z}; }
    Vec3 operator*(float f) const { return Vec3{x * f, y * f, z * f}; }

    bool operator==(const Vec3&) const = default;
};
