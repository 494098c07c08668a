#pragma once
// Stateless helpers that fill 3D records: a surface description ready for CreateSurface, a material,
// and the identity, view (look-at) and projection matrices. All arithmetic is single precision.
#include <cstdint>

#include "core/Math.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"

// An all-zero description with the given flags and caps.
void InitSurfaceDesc(gfx::SurfaceDesc_t& desc, uint32_t flags, uint32_t caps);
// An all-zero material whose diffuse and ambient colours are (r, g, b, a).
void InitMaterial(gfx::Material_t& material, float r, float g, float b, float a);
void SetIdentityMatrix(gfx::Matrix_t& m);
// A look-at matrix from eye towards target, with the world up direction made perpendicular to the
// view direction (falling back to (0, 1, 0), then (0, 0, 1), when it runs along it). E_INVALIDARG,
// with the matrix untouched, when eye and target are less than 1e-6 apart or no up direction is left.
gfx::Result_t SetViewMatrix(gfx::Matrix_t& m, const Math::Vector3_t& eye, const Math::Vector3_t& target,
                            const Math::Vector3_t& worldUp);
// A left-handed perspective projection; the aspect multiplies the x scale. E_INVALIDARG, with the
// matrix untouched, when the planes are less than 0.01 apart or the half-angle's sine is below 0.01.
gfx::Result_t SetProjectionMatrix(gfx::Matrix_t& m, float fov, float aspect, float nearPlane, float farPlane);
