/*
 * Fills the four vertices from corner arrays indexed in the header's order; each vertex gets the
 * same z and diffuse colour.
 */
#include "elements/QuadWriter.h"

void WriteQuad(ElementVertex* v, const CRectF& world, const CRectF& texture, float z, uint32_t diffuse)
{
    const float xs[4] = {world.left, world.left, world.right, world.right};
    const float ys[4] = {world.bottom, world.top, world.bottom, world.top};
    const float us[4] = {texture.left, texture.left, texture.right, texture.right};
    const float vs[4] = {texture.bottom, texture.top, texture.bottom, texture.top};
    // Left corners take u 1 and right corners u 0, and bottom corners take v 1, so pairs two and
    // three show the whole picture mirrored.
    const float mirroredU[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    const float mirroredV[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].z = z;
        v[i].diffuse = diffuse;
        v[i].tu0 = us[i];
        v[i].tv0 = vs[i];
        v[i].tu1 = v[i].tu2 = mirroredU[i];
        v[i].tv1 = v[i].tv2 = mirroredV[i];
    }
}
