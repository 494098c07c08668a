#pragma once
// The game's 4x4 float matrix. It has the device matrix's layout (row vectors, translation in the last
// row), so drawing hands an element's world matrix to the device as it is. A new matrix is the
// identity.
#include "platform/gfx/DeviceTypes.h"

struct Mat4 : gfx::Matrix_t
{
    // this = this * m.
    Mat4& operator*=(const Mat4& m);
};

static_assert(sizeof(Mat4) == sizeof(gfx::Matrix_t), "Mat4 must keep the device matrix's layout");
