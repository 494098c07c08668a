/*
 * Implements the in-place product as row-by-column sums of four terms.
 */
#include "elements/Mat4.h"

Mat4& Mat4::operator*=(const Mat4& m)
{
    // The copy keeps entries already overwritten in this row out of the later sums.
    const gfx::Matrix_t a = *this;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * m.At(k, c);
            At(r, c) = sum;
        }
    }
    return *this;
}
