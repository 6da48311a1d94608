// Sine and cosine, arc tangent and arc sine for the modules' per-frame
// arithmetic: the same values as the standard library's to within a few
// units in the last place, in about half its instructions, because they
// handle only the arguments a frame meets (angles of a few turns, finite
// ratios) on a short path, inline, and hand everything else to the
// standard library.
//
// Each works in two steps. The argument is brought into a small interval
// around a point whose value is known exactly (a multiple of a quarter
// turn; an arc tangent of k/8), and the rest is a truncated Taylor series
// whose first left-out term is below 1e-16 of the result there. All
// constants are the doubles nearest their real values.
#pragma once

#include <cmath>

#include "units_and_keys.h"

namespace frame {

// The sine and cosine of one angle.
struct SinCos {
    double sin, cos;
};

namespace trig_detail {

// pi/2 split so that k * kHalfPiHigh is exact for |k| < 2^20 (its low 20
// bits are zero) and kHalfPiHigh + kHalfPiLow is pi/2 to about 1e-27.
constexpr double kHalfPiHigh = 0x1.921fb54400000p+0;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Largest |angle| (rad) reduced here: 2^16 quarter turns, far inside the
// range where the reduction above is exact.
constexpr double kLargestReduced = 1.0e5;

// What the nearest doubles to pi and pi/2 (kPi, kPi / 2) leave out.
constexpr double kPiLow = 0x1.1a62633145c07p-53, kHalfPiRest = 0x1.1a62633145c07p-54;

// atan(k/8), k = 0..8.
constexpr double kArcTangentOfEighths[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

// sin r for |r| <= pi/4 (+ a hair): the series to r^15, whose next term,
// r^17/17!, is under 5e-17 there.
inline double sineNearZero(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 6 +
        r2 * (1.0 / 120 +
              r2 * (-1.0 / 5040 +
                    r2 * (1.0 / 362880 +
                          r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0))))));
    return r + r * r2 * p;
}

// cos r for |r| <= pi/4 (+ a hair): the series to r^16 (next term under
// 3e-18 there).
inline double cosineNearZero(double r) {
    const double r2 = r * r;
    const double p =
        1.0 / 24 +
        r2 * (-1.0 / 720 +
              r2 * (1.0 / 40320 +
                    r2 * (-1.0 / 3628800 +
                          r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))));
    return 1.0 + r2 * (-0.5 + r2 * p);
}

// atan u for |u| <= 1/16: the series to u^15 (next term under 1e-18 of u).
inline double arcTangentNearZero(double u) {
    const double u2 = u * u;
    const double p =
        -1.0 / 3 +
        u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9 + u2 * (-1.0 / 11 + u2 * (1.0 / 13 + u2 * (-1.0 / 15))))));
    return u + u * u2 * p;
}

} // namespace trig_detail

// sin and cos of `angle` (rad). Beyond 1e5 rad, for a value that is not
// finite, and for a zero (whose sign the sine keeps), those of std::sin and
// std::cos.
//
// angle = k pi/2 + r with k the nearest whole number of quarter turns, so
// |r| <= pi/4; r is worked out in two parts of pi/2, exact to about 1e-21.
// Then sin and cos of angle are those of r, swapped and negated by the
// quarter k mod 4.
inline SinCos sinCos(double angle) {
    using namespace trig_detail;
    if (!(std::fabs(angle) <= kLargestReduced) || angle == 0.0)
        return SinCos{std::sin(angle), std::cos(angle)};
    const double q = angle * kTwoOverPi; // quarter turns
    const int k = static_cast<int>(q < 0.0 ? q - 0.5 : q + 0.5);
    const double r = (angle - k * kHalfPiHigh) - k * kHalfPiLow; // rad
    const double s = sineNearZero(r), c = cosineNearZero(r);
    switch (k & 3) {
    case 0:
        return SinCos{s, c};
    case 1:
        return SinCos{c, -s};
    case 2:
        return SinCos{-s, -c};
    default:
        return SinCos{-c, s};
    }
}

// Largest angle step (rad) turnedBy takes.
constexpr double kSmallTurn = 1.0 / 32;

// The sine and cosine of alpha + d from those of alpha (`from`), for
// |d| <= kSmallTurn: sin(alpha + d) = sin alpha + (sin alpha (cos d - 1) +
// cos alpha sin d) and cos(alpha + d) = cos alpha + (cos alpha (cos d - 1)
// - sin alpha sin d), with sin d to d^7 and cos d - 1 to d^8 (the next
// terms are under 3e-19 of sin d and 3e-22). The error is that of `from`
// plus one to two units in the last place.
inline SinCos turnedBy(SinCos from, double d) {
    const double d2 = d * d;
    const double sinD = d + d * d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040)));
    const double cosDMinus1 = d2 * (-0.5 + d2 * (1.0 / 24 + d2 * (-1.0 / 720 + d2 * (1.0 / 40320))));
    return SinCos{from.sin + (from.sin * cosDMinus1 + from.cos * sinD),
                  from.cos + (from.cos * cosDMinus1 - from.sin * sinD)};
}

// atan2(y, x), rad in -pi..pi. A zero, infinite or NaN argument goes to
// std::atan2, which settles the signs of zeros and the infinities.
//
// With t = min/max of |y| and |x| (0 < t <= 1) and c the nearest k/8,
// atan t = atan c + atan((t - c) / (1 + t c)), whose argument is within
// 1/16 of 0; the angle then comes from atan t by the octant of (x, y).
inline double arcTangent2(double y, double x) {
    using namespace trig_detail;
    const double ay = std::fabs(y), ax = std::fabs(x);
    const bool steep = ay > ax; // |angle| between pi/4 and 3pi/4
    const double big = steep ? ay : ax, small = steep ? ax : ay;
    // A zero or NaN fails the first test (a NaN x makes `big` NaN), an
    // infinity the second.
    if (!(small > 0.0 && big <= 1e300))
        return std::atan2(y, x);
    const int k = static_cast<int>(small / big * 8.0 + 0.5);
    const double c = k * 0.125;
    const double u = (small - c * big) / (big + c * small);
    double a = kArcTangentOfEighths[k] + arcTangentNearZero(u); // rad, 0..pi/4
    if (steep)
        a = (kPi / 2 - a) + kHalfPiRest;
    if (x < 0.0)
        a = (kPi - a) + kPiLow;
    return y < 0.0 ? -a : a;
}

// asin(s) for s in -1..1, as atan2(s, sqrt(1 - s^2)); outside, NaN like
// std::asin. (1 - s)(1 + s) keeps the cosine accurate near |s| = 1, where
// 1 - s^2 would lose its digits.
inline double arcSine(double s) {
    return arcTangent2(s, std::sqrt((1.0 - s) * (1.0 + s)));
}

} // namespace frame
