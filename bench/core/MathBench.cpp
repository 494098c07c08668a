// The Math transforms against the same sums written out inline.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Math.h"

namespace
{
Math::Matrix4_t WorldMatrix()
{
    Math::Matrix4_t m;
    // Row-vector layout, as BM_InlineSums reads it: the upper 3 x 3 rotates (0.8² + 0.6² = 1), row
    // 3 translates by (10, 20, 30), and column 3 is 0, 0, 0, 1, so w is 1 for every point; the
    // point (1, 0, 0) maps to (10.8, 20.6, 30).
    const float rows[4][4] = {{0.8f, 0.6f, 0, 0}, {-0.6f, 0.8f, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            m[r][c] = rows[r][c];
    return m;
}

std::vector<Math::Vector3_t> Points()
{
    std::vector<Math::Vector3_t> points;
    // i % 7 and i % 13 vary y and z, so the 1024 inputs are not all alike.
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(static_cast<float>(i), static_cast<float>(i % 7), static_cast<float>(i % 13));
    return points;
}

// Runs transform over 1024 points per iteration.
template <class Transform>
void OverPoints(benchmark::State& state, Transform transform)
{
    // The matrix and points are built before the timing starts, and each iteration transforms all
    // 1024 points.
    const Math::Matrix4_t m = WorldMatrix();
    const auto points = Points();
    for (auto _ : state)
        for (const Math::Vector3_t& p : points)
            benchmark::DoNotOptimize(transform(m, p));
    // Items are points: 10 iterations report 10240.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_PointTransform(benchmark::State& state)
{
    OverPoints(state, [](const Math::Matrix4_t& m, const Math::Vector3_t& p) { return p.TransformCoord(m); });
}

void BM_DirectionTransform(benchmark::State& state)
{
    OverPoints(state, [](const Math::Matrix4_t& m, const Math::Vector3_t& p) { return m.TransformCoord(p); });
}

// The point transform's arithmetic written out inline, with no zero test: the floor for the two
// above.
void BM_InlineSums(benchmark::State& state)
{
    OverPoints(state, [](const Math::Matrix4_t& mat, const Math::Vector3_t& p) {
        const auto& m = mat.m;
        // With WorldMatrix's last column, w is always 1, so these divisions never meet zero.
        const float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
        return Math::Vector3_t((p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0]) / w,
                               (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]) / w,
                               (p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]) / w);
    });
}
}

BENCHMARK(BM_PointTransform);
BENCHMARK(BM_DirectionTransform);
BENCHMARK(BM_InlineSums);
