// The camera's tracking arithmetic: the aperture that frames a target and
// the view angles towards it, checked on numbers alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tracking.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 1e-12; // rad

TEST(WatchpodTracking, ApertureFramesTheTargetAndNeverDropsBelowATenthOfADegree) {
    struct Case {
        double frameSize, distance; // m
        double aperture;            // rad
    };
    const Case cases[] = {
        // frame  distance        aperture
        {50, 1000, 0.0999167914438855}, // 2·atan(0.05) = 0.09991679
        {200, 1000, 2 * std::atan(0.2)},
        {50, 50, kPi / 2},
        {50, 0, kPi},                               // on top of the target
        {50, 57295.0, 2 * std::atan2(50, 57295.0)}, // just above the floor
        {50, 57296.0, watchpod::kMinAperture},      // just below it
        {200, 1e9, watchpod::kMinAperture},
        {50, 1e30, watchpod::kMinAperture},
    };
    for (const Case& c : cases) {
        double a = watchpod::apertureFor(c.frameSize, c.distance);
        EXPECT_NEAR(a, c.aperture, kTolerance) << "frame " << c.frameSize << " m at " << c.distance << " m";
        EXPECT_GE(a, watchpod::kMinAperture);
    }
    EXPECT_NEAR(watchpod::kMinAperture, 0.1 * kPi / 180, 1e-18);
}

TEST(WatchpodTracking, ViewAnglesPointAtTheTargetAboveOrBelow) {
    const double q = kPi / 4, s = kPi / 6;
    struct Case {
        const char* what;
        VECTOR3 local;           // m, camera frame: x right, y up, z forward
        double polar, elevation; // rad: positive left, positive up
    };
    const Case cases[] = {
        // what                      local                 polar    elevation
        {"straight ahead", {0, 0, 1000}, 0, 0},
        {"right, level", {1000, 0, 0}, -kPi / 2, 0},
        {"left, level", {-1000, 0, 0}, kPi / 2, 0},
        {"behind, level", {0, 0, -1000}, -kPi, 0}, // x = +0: atan2(-0, z < 0)
        {"behind, level, x -0", {-0.0, 0, -1000}, kPi, 0},
        {"ahead left, level", {-1000, 0, 1000}, q, 0},
        {"ahead, 30 deg up", {0, 500, 1000 * std::cos(s)}, 0, s},
        {"ahead, 30 deg down", {0, -500, 1000 * std::cos(s)}, 0, -s},
        {"ahead right, 45 deg up", {1, std::sqrt(2.0), 1}, -q, q},
        {"behind left, 45 deg down", {-1, -std::sqrt(2.0), -1}, 3 * q, -q},
        {"straight above", {0, 1e7, 0}, 0, kPi / 2},
        {"straight below", {0, -1e7, 0}, 0, -kPi / 2},
        {"straight above, tiny", {0, 1e-200, 0}, 0, kPi / 2},
        {"straight above, huge", {0, 1e200, 0}, 0, kPi / 2},
        {"horizontal plane, far", {123456789.123, 0, -98765432.1}, std::atan2(-123456789.123, -98765432.1), 0},
        {"same place", {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        watchpod::ViewAngles v = watchpod::viewAngles(c.local);
        EXPECT_NEAR(v.polar, c.polar, kTolerance) << c.what;
        EXPECT_NEAR(v.elevation, c.elevation, kTolerance) << c.what;
    }
}

TEST(WatchpodTracking, ATargetInTheHorizontalPlaneHasElevationExactlyZero) {
    // The elevation is 0 to the last bit wherever the target lies in the
    // plane, where an arc cosine of the horizontal share could give NaN.
    for (double x : {1e-300, 1e-3, 0.7, 3.0, 1e5, 1.5e11})
        for (double z : {-1e9, -2.5, 0.0, 1e-8, 4.0, 6.4e6}) {
            watchpod::ViewAngles v = watchpod::viewAngles({x, 0.0, z});
            EXPECT_EQ(v.elevation, 0.0) << "x " << x << " z " << z;
            EXPECT_FALSE(std::isnan(v.polar)) << "x " << x << " z " << z;
        }
}

TEST(WatchpodTracking, AboveAndBelowAreMirrorImagesWithOppositeSigns) {
    for (VECTOR3 p : {VECTOR3{3, 4, 12}, VECTOR3{-700, 1, 2}, VECTOR3{0, 9e6, 1}, VECTOR3{1e-3, 2e-3, -5e-3}}) {
        watchpod::ViewAngles up = watchpod::viewAngles(p);
        watchpod::ViewAngles down = watchpod::viewAngles({p.x, -p.y, p.z});
        EXPECT_GT(up.elevation, 0.0) << p.x << " " << p.y << " " << p.z;
        EXPECT_EQ(down.elevation, -up.elevation) << p.x << " " << p.y << " " << p.z;
        EXPECT_EQ(down.polar, up.polar) << p.x << " " << p.y << " " << p.z;
    }
}

TEST(WatchpodTracking, PolarAngleTakesTheSignOfMinusXAtZero) {
    // atan2(-x, z): the sign of a zero x decides between -0 and +0 straight
    // ahead and between -pi and +pi straight behind.
    struct Case {
        double x, z;  // m
        double polar; // rad, compared with its sign
    };
    const Case cases[] = {
        // x      z     polar
        {0.0, 10.0, -0.0},
        {-0.0, 10.0, 0.0},
        {0.0, -10.0, -kPi},
        {-0.0, -10.0, kPi},
    };
    for (const Case& c : cases) {
        double polar = watchpod::viewAngles({c.x, 5.0, c.z}).polar;
        EXPECT_EQ(polar, c.polar) << "x " << c.x << " z " << c.z;
        EXPECT_EQ(std::signbit(polar), std::signbit(c.polar)) << "x " << c.x << " z " << c.z << ": " << polar;
    }
}

TEST(WatchpodTracking, LengthIsExactAcrossScales) {
    struct Case {
        VECTOR3 v;
        double length; // m
    };
    const Case cases[] = {
        // vector                length
        {{3, 4, 12}, 13},
        {{0, 0, 0}, 0},
        {{3e-200, 4e-200, 12e-200}, 13e-200},
        {{3e200, 4e200, 12e200}, 13e200},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(watchpod::length(c.v), c.length, c.length * 1e-15) << c.v.x << " " << c.v.y << " " << c.v.z;
}

// The length as the camera worked it out before (two hypot calls), kept
// here as the reference: the scaled square root agrees with it to 1e-12
// relative over components from 1e-300 to 1e300 of every sign, and so do
// the view angles and the aperture built on it.
TEST(WatchpodTracking, LengthAgreesWithTheEarlierHypot) {
    auto reference = [](const VECTOR3& v) { return std::hypot(std::hypot(v.x, v.z), v.y); };
    const double parts[] = {0.0,  -0.0,    1e-300, -3.5e-200, 2e-9,  -0.7,  1.0,
                            13.0, -612.25, 4.4e5,  -9.9e7,    6e150, -1e300};
    double worst = 0.0;
    for (double x : parts)
        for (double y : parts)
            for (double z : parts) {
                const VECTOR3 v{x, y, z};
                const double now = watchpod::length(v), before = reference(v);
                const double d = before == 0.0 ? std::fabs(now) : std::fabs(now - before) / before;
                worst = std::max(worst, d);
                ASSERT_LE(d, 1e-12) << x << " " << y << " " << z << ": " << now << " now, " << before << " before";
            }
    for (double special : {INFINITY, -INFINITY, NAN}) {
        const VECTOR3 v{special, 1.0, 2.0};
        const double now = watchpod::length(v), before = reference(v);
        EXPECT_TRUE(now == before || (std::isnan(now) && std::isnan(before))) << special << ": " << now;
    }
    std::printf("largest relative difference %.3g\n", worst);
}

// The angles as the camera worked them out before, with the standard
// library's atan2 and asin: the camera's own trigonometry gives the same to
// 1e-12 over targets in every direction and at every distance.
TEST(WatchpodTracking, AnglesAgreeWithTheLibrarysTrigonometry) {
    const double parts[] = {0.0, -0.0, 1e-250, -3e-9, 0.25, -1.0, 7.5, -640.0, 3.3e4, -2e6, 1.5e11, -1e250};
    double worst = 0.0;
    auto agree = [&](double now, double before) {
        const double d = std::fabs(now - before) / std::max(1.0, std::fabs(before));
        worst = std::max(worst, d);
        return d <= 1e-12;
    };
    for (double x : parts)
        for (double y : parts)
            for (double z : parts) {
                const VECTOR3 local{x, y, z};
                const watchpod::ViewAngles v = watchpod::viewAngles(local);
                const double n = watchpod::length(local);
                const double elevation = n > 0.0 ? std::asin(std::clamp(y / n, -1.0, 1.0)) : 0.0;
                ASSERT_TRUE(agree(v.polar, std::atan2(-x, z))) << x << " " << y << " " << z << ": " << v.polar;
                ASSERT_TRUE(agree(v.elevation, elevation)) << x << " " << y << " " << z << ": " << v.elevation;
            }
    for (double frame : {0.5, 50.0, 200.0, 5000.0})
        for (double distance : {0.0, 1e-3, 1.0, 49.0, 1000.0, 57295.0, 1e7}) {
            const double before = std::max(2.0 * std::atan2(frame, distance), watchpod::kMinAperture);
            ASSERT_TRUE(agree(watchpod::apertureFor(frame, distance), before)) << frame << " m at " << distance;
        }
    std::printf("largest difference %.3g\n", worst);
}

} // namespace
