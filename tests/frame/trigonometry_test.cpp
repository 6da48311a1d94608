// The modules' own sine, cosine, arc tangent and arc sine against the
// standard library's, in units in the last place (ulp) of the library's
// value: over sweeps of the ranges a frame meets, around the points where
// the reduction changes its quarter or eighth, and at the arguments that
// go to the library (zeros, infinities, NaN, huge angles). The sweeps stay
// within angles of a thousand radians, where the libraries we build
// against are themselves exact to their last place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "trigonometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |a - b| in ulp of b; values below `floor` in size count as `floor`, so
// that a result near a zero of the function is measured against the
// function's size around it, not against the tiny value itself.
double ulpsApart(double a, double b, double floor = 0.0) {
    const double m = std::max(std::fabs(b), floor);
    const double ulp = std::nextafter(m, kInf) - m;
    return std::fabs(a - b) / ulp;
}

bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(Trigonometry, SineAndCosineWithinOneUlpOverSweeps) {
    // Worst ulp, values under 1e-3 in size (near the zeros: sin at
    // multiples of pi, cos at odd multiples of pi/2) measured in ulp of 1e-3.
    double worst = 0.0, worstAt = 0.0;
    auto check = [&](double x) {
        const frame::SinCos sc = frame::sinCos(x);
        const double s = std::sin(x), c = std::cos(x);
        const double pairs[2][2] = {{sc.sin, s}, {sc.cos, c}};
        for (const auto& p : pairs) {
            const double u = ulpsApart(p[0], p[1], 1e-3);
            if (u > worst) {
                worst = u;
                worstAt = x;
            }
        }
    };
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> wide(-100.0, 100.0);
    for (int i = 0; i < 300000; ++i)
        check(wide(random));
    for (double x = -7.0; x <= 7.0; x += 1e-4) // every quarter of the circles a heading uses
        check(x);
    for (int k = -40; k <= 40; ++k) { // around the changes of quarter, k pi/4
        double x = k * kPi / 4;
        for (int i = 0; i < 8; ++i)
            x = std::nextafter(x, -kInf);
        for (int i = 0; i < 16; ++i, x = std::nextafter(x, kInf))
            check(x);
    }
    for (double x : {0.0, -0.0, 1e-300, -4.9e-324, 1e-8, 999.0, -1000.0})
        check(x);
    EXPECT_LE(worst, 1.0) << "at " << worstAt;
}

TEST(Trigonometry, SineAndCosineHandTheRestToTheLibrary) {
    for (double x : {1e5 + 1.0, -3e7, 1e300, kInf, -kInf, kNaN}) {
        const frame::SinCos sc = frame::sinCos(x);
        // Through a volatile, so that the compiler cannot work the
        // library's value out itself, more exactly than some libraries do.
        volatile double at = x;
        EXPECT_TRUE(sameDouble(sc.sin, std::sin(at))) << x << ": " << sc.sin;
        EXPECT_TRUE(sameDouble(sc.cos, std::cos(at))) << x << ": " << sc.cos;
    }
    EXPECT_TRUE(sameDouble(frame::sinCos(-0.0).sin, -0.0));
}

TEST(Trigonometry, TurnedByAddsAFewUlpToWhatItStartsFrom) {
    // From exact values at alpha to those at alpha + d, for steps up to the
    // largest taken, both signs.
    double worst = 0.0;
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> angle(-7.0, 7.0), step(-frame::kSmallTurn, frame::kSmallTurn);
    for (int i = 0; i < 200000; ++i) {
        const double a = angle(random);
        const double d = i % 4 == 0 ? step(random) * 1e-6 : step(random);
        const frame::SinCos turned = frame::turnedBy(frame::sinCos(a), d);
        const double b = a + d;
        const double bs = std::sin(b), bc = std::cos(b);
        // b is a + d rounded: compare with the values at a + d exactly,
        // to first order.
        const double exactD = d - (b - a);
        const double s = bs + bc * exactD, c = bc - bs * exactD;
        worst = std::max({worst, ulpsApart(turned.sin, s, 0.25), ulpsApart(turned.cos, c, 0.25)});
    }
    EXPECT_LE(worst, 3.0);
    const frame::SinCos same = frame::turnedBy(frame::SinCos{0.6, 0.8}, 0.0);
    EXPECT_EQ(same.sin, 0.6);
    EXPECT_EQ(same.cos, 0.8);
}

TEST(Trigonometry, ArcTangentWithinTwoUlpInEveryOctant) {
    double worst = 0.0, worstY = 0.0, worstX = 0.0;
    auto check = [&](double y, double x) {
        const double u = ulpsApart(frame::arcTangent2(y, x), std::atan2(y, x));
        if (u > worst) {
            worst = u;
            worstY = y;
            worstX = x;
        }
    };
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-12.0, 12.0);
    for (int i = 0; i < 300000; ++i)
        check(unit(random) * std::pow(10.0, exponent(random)), unit(random) * std::pow(10.0, exponent(random)));
    // Around the octants' borders and the eighths k/8 where the reduction
    // changes its point, all four quadrants.
    for (int k = 0; k <= 16; ++k)
        for (double sy : {1.0, -1.0})
            for (double sx : {1.0, -1.0}) {
                double t = k / 16.0;
                for (int i = 0; i < 6; ++i)
                    t = std::nextafter(t, -kInf);
                for (int i = 0; i < 12; ++i, t = std::nextafter(t, kInf)) {
                    check(sy * t, sx * 1.0);
                    check(sy * 1.0, sx * t);
                }
            }
    EXPECT_LE(worst, 2.0) << "at y " << worstY << " x " << worstX;
}

TEST(Trigonometry, ArcTangentHandsZerosInfinitiesAndNaNToTheLibrary) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 1e-310, 1e301, -1e301, kInf, -kInf, kNaN};
    for (double y : values)
        for (double x : values)
            EXPECT_TRUE(sameDouble(frame::arcTangent2(y, x), std::atan2(y, x)))
                << "y " << y << " x " << x << ": " << frame::arcTangent2(y, x) << ", library " << std::atan2(y, x);
}

TEST(Trigonometry, ArcSineWithinThreeUlpAndNaNOutsideMinusOneToOne) {
    double worst = 0.0, worstAt = 0.0;
    auto check = [&](double s) {
        const double u = ulpsApart(frame::arcSine(s), std::asin(s));
        if (u > worst) {
            worst = u;
            worstAt = s;
        }
    };
    for (double s = -1.0; s <= 1.0; s += 1e-5)
        check(s);
    for (double s : {1.0, -1.0}) { // near the ends, where the cosine is found from (1 - s)(1 + s)
        double t = s;
        for (int i = 0; i < 1000; ++i, t = std::nextafter(t, 0.0))
            check(t);
    }
    for (double s : {0.0, -0.0, 1e-300, -1e-20, 0.5})
        check(s);
    EXPECT_LE(worst, 3.0) << "at " << worstAt;
    EXPECT_TRUE(sameDouble(frame::arcSine(-0.0), -0.0));
    for (double s : {1.0 + 1e-15, -2.0, kInf, kNaN})
        EXPECT_TRUE(std::isnan(frame::arcSine(s))) << s;
}

} // namespace
