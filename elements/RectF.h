#pragma once
// A float rectangle (left, top, right, bottom) that the quad builders scale.

struct CRectF
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    CRectF() = default;
    CRectF(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    CRectF& operator*=(float f)
    {
        left *= f;
        top *= f;
        right *= f;
        bottom *= f;
        return *this;
    }
    // Multiplies by the reciprocal, computed once.
    CRectF& operator/=(float f) { return *this *= 1.0f / f; }
};
