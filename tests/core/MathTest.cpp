/*
 * Checks the core math header: vector and matrix transforms compared bit for bit against
 * hand-computed results, the near-zero test around the tolerance, the float constants against
 * their nine-digit spellings and their derivations, and the memory layout of vectors and matrices.
 * The transform test runs a table in which each case feeds one matrix and one vector to both
 * Vector3_t::TransformCoord and Matrix4_t::TransformCoord. The second form must either match its
 * expected result or throw InvalidSecondArgument_e. Every case starts from Identity and changes a
 * few entries.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/Math.h"

namespace
{
// Writes only the diagonal; the exact expected results in the cases assume every other entry of a
// default-constructed Matrix4_t is zero.
Math::Matrix4_t Identity()
{
    Math::Matrix4_t m;
    for (unsigned i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

// Bit-for-bit equality: 0 and -0 differ, every rounding shows.
void ExpectSameBits(const Math::Vector3_t& actual, const Math::Vector3_t& expected, const std::string& what)
{
    for (unsigned c = 0; c < 3; ++c)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[c]), std::bit_cast<std::uint32_t>(expected[c]))
            << what << " coordinate " << c << ": " << actual[c] << " vs " << expected[c];
}
}

TEST(Math, TransformsAreBitExact)
{
    // The point transform gives this in every coordinate when w is 0 or -0, as the two zero-w
    // cases expect.
    const float maxF = Math::MaxFloat;
    struct Case
    {
        std::string name;
        Math::Matrix4_t m;
        Math::Vector3_t v;
        Math::Vector3_t point;                    // Vector3_t::TransformCoord
        std::optional<Math::Vector3_t> direction; // Matrix4_t::TransformCoord; none: it throws
    };
    std::vector<Case> cases;

    cases.push_back({"identity", Identity(), {1, 2, 3}, {1, 2, 3}, Math::Vector3_t{1, 2, 3}});
    cases.push_back({"identity, odd values", Identity(), {0.1f, -2.5f, 1e10f}, {0.1f, -2.5f, 1e10f},
                     Math::Vector3_t{0.1f, -2.5f, 1e10f}});

    Math::Matrix4_t translate = Identity();
    translate[3][0] = 10;
    translate[3][1] = 20;
    translate[3][2] = 30;
    cases.push_back({"row 3 = (10, 20, 30, 1)", translate, {1, 2, 3}, {11, 22, 33}, Math::Vector3_t{1, 2, 3}});

    Math::Matrix4_t noW = Identity();
    noW[3][3] = 0;
    // Column 3 is (0, 0, 0, 0), so w = 0: the point transform saturates to +MaxFloat in every
    // coordinate, and the other form throws.
    cases.push_back({"column 3 all zero", noW, {1, 2, 3}, {maxF, maxF, maxF}, std::nullopt});
    Math::Matrix4_t negativeZeroW = noW;
    negativeZeroW[3][3] = -0.0f;
    // A negative zero w is treated like zero: the result is still +MaxFloat, not -MaxFloat.
    cases.push_back({"w = -0", negativeZeroW, {1, 2, 3}, {maxF, maxF, maxF}, std::nullopt});

    Math::Matrix4_t smallW = Identity();
    smallW[3][3] = 0.0003f;
    // 0.0003 lies below the tolerance 3.45266977e-4, so Matrix4_t::TransformCoord throws, while
    // the point transform still divides, giving 1 / 0.0003 and so on.
    cases.push_back({"w = 0.0003", smallW, {1, 2, 3}, {1 / 0.0003f, 2 / 0.0003f, 3 / 0.0003f}, std::nullopt});
    Math::Matrix4_t passW = Identity();
    passW[3][3] = 0.0004f;
    const Math::Vector3_t byPassW{1 / 0.0004f, 2 / 0.0004f, 3 / 0.0004f};
    // 0.0004 lies above the tolerance, so both forms divide and give the same result.
    cases.push_back({"w = 0.0004", passW, {1, 2, 3}, byPassW, byPassW});

    Math::Matrix4_t halve = Identity();
    halve[3][3] = 2;
    cases.push_back({"m33 = 2", halve, {1, 2, 3}, {0.5f, 1, 1.5f}, Math::Vector3_t{0.5f, 1, 1.5f}});

    // w from column 3 of the upper rows: (1, 2, 3) . (0, 0, 1) + 1 = 4.
    Math::Matrix4_t perspective = translate;
    perspective[2][3] = 1;
    // The point form divides the translated (11, 22, 33) by w = 4, while the other form gives (1,
    // 2, 3) / 4 = (0.25, 0.5, 0.75): it leaves out row 3's translation but still divides by w.
    cases.push_back({"w from column 3", perspective, {1, 2, 3}, {11 / 4.0f, 22 / 4.0f, 33 / 4.0f},
                     Math::Vector3_t{0.25f, 0.5f, 0.75f}});

    // Sums run x, y, z, row 3, each rounded to float: 1e8 + 1 rounds back to 1e8, so the
    // x coordinate cancels to exactly 0 (any other order would give 1).
    Math::Matrix4_t order = Identity();
    order[0][0] = 1e8f;
    order[1][0] = 1;
    order[2][0] = -1e8f;
    cases.push_back({"summation order", order, {1, 1, 1}, {0, 1, 1}, Math::Vector3_t{0, 1, 1}});

    for (const Case& c : cases)
    {
        // Const copies make both calls compile on const operands, and they are compared with the
        // table afterwards.
        const Math::Matrix4_t m = c.m;
        const Math::Vector3_t v = c.v;
        ExpectSameBits(v.TransformCoord(m), c.point, c.name + ", point");
        if (c.direction)
        {
            ExpectSameBits(m.TransformCoord(v), *c.direction, c.name + ", direction");
        }
        else
        {
            EXPECT_THROW(m.TransformCoord(v), Math::InvalidSecondArgument_e) << c.name;
        }
        // Neither transform changes its operands.
        ExpectSameBits(v, c.v, c.name + ", operand");
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned k = 0; k < 4; ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(m[r][k]), std::bit_cast<std::uint32_t>(c.m[r][k]));
    }
}

TEST(Math, NearZeroAgainstTheTolerance)
{
    struct Case
    {
        float x;
        bool nearZero;
    };
    const float tolerance = Math::Tolerance();
    // The boundary is strict: a magnitude equal to the tolerance is not near zero, while the next
    // float toward 0 is. NaN and infinity are never near zero.
    const Case cases[] = {
        {0.0f, true},
        {-0.0f, true},
        {-0.0003f, true},
        {3.4e-4f, true},
        {std::nextafter(tolerance, 0.0f), true},
        {tolerance, false},
        {-tolerance, false},
        {1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math::IsNearZero(c.x), c.nearZero) << c.x;
}

TEST(Math, ConstantsEqualTheirNineDigitValues)
{
    struct Case
    {
        const char* name;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"MaxFloat", Math::MaxFloat, 3.40282347e38f},
        {"Pi", Math::Pi, 3.14159274f},
        {"FourThirdsPi", Math::FourThirdsPi, 4.18879032f},
        {"HalfPi", Math::HalfPi, 1.57079637f},
        {"InvSqrt2", Math::InvSqrt2, 0.707106769f},
        {"Tolerance", Math::Tolerance(), 3.45266977e-4f},
        {"GetTolerance", Math::GetTolerance(), 3.45266977e-4f},
        {"ToleranceValue", Math::ToleranceValue, 3.45266977e-4f},
    };
    // Bit patterns are compared, so a constant that is off by one ulp fails.
    for (const Case& c : cases)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.value), std::bit_cast<std::uint32_t>(c.expected)) << c.name;

    // The derivations the values stand for.
    EXPECT_EQ(Math::MaxFloat, FLT_MAX);
    // Pi is the double value of pi rounded once to float.
    EXPECT_EQ(Math::Pi, static_cast<float>(3.14159265358979323846));
    const float sqrt2 = std::sqrt(2.0f);
    // Both the square root and the division are done in float.
    EXPECT_EQ(Math::InvSqrt2, 1.0f / sqrt2);
    // Tolerance(), GetTolerance() and ToleranceValue all equal the square root of FLT_EPSILON,
    // about 3.45e-4.
    EXPECT_EQ(Math::Tolerance(), std::sqrt(FLT_EPSILON));
    EXPECT_EQ(Math::DoubleEpsilon, 2.220446049250313e-16);
    // DoubleEpsilon is exactly 2^-52.
    EXPECT_EQ(Math::DoubleEpsilon, std::ldexp(1.0, -52));
}

TEST(Math, VectorAndMatrixIndexing)
{
    Math::Vector3_t v(4, 5, 6);
    v[1] = 7;
    EXPECT_EQ(v.y, 7);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[2], 6);
    Math::Matrix4_t m;
    m[2][1] = 9;
    EXPECT_EQ(m.m[2][1], 9);
    // bit_cast copies the matrix into 16 floats; index 2 * 4 + 1 = 9 shows that m[2][1] sits at
    // row 2, column 1 in row-major order.
    EXPECT_EQ((std::bit_cast<std::array<float, 16>>(m)[2 * 4 + 1]), 9); // row by row
    // The sizes rule out padding, and bit_cast needs them to match the array size.
    static_assert(sizeof(Math::Matrix4_t) == 16 * sizeof(float));
    static_assert(sizeof(Math::Vector3_t) == 3 * sizeof(float));
}
