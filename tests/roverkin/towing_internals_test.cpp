// The arithmetic of the towing hook: towing ids, the length they carry,
// the hitch angle of a hook direction and its swing behind the vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "towing_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(RoverkinTowing, TowingIdsAndTheirLengths) {
    struct Row {
        const char* id;
        bool towable;
        double length; // m, as used by the hitch (towing points only)
    };
    const Row rows[] = {
        // id          towable  length
        {"TW_4.5", true, 4.5},   {"TW_12", true, 12.0},
        {"TW_2.5m", true, 2.5}, // the number ends where the digits do
        {"TW", true, 1.0},      // no number: 1 m
        {"TWxyz", true, 1.0},    {"TW_abc", true, 1.0},
        {"TW_0", true, 1.0},  // lengths that would divide by 0, turn the
        {"TW_-3", true, 1.0}, // hitch the wrong way or give NaN: 1 m
        {"TW_nan", true, 1.0},   {"TW_inf", true, 1.0},
        {"TW_1e400", true, 1.0}, {"tw_3", false, 0.0}, // lower case: not a towing point
        {"Tw_3", false, 0.0},    {"XTW_3", false, 0.0},
        {"T", false, 0.0},       {"", false, 0.0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(roverkin::isTowPointId(r.id), r.towable) << "'" << r.id << "'";
        if (r.towable) {
            EXPECT_EQ(roverkin::towLengthFromId(r.id), r.length) << "'" << r.id << "'";
        }
    }
    EXPECT_FALSE(roverkin::isTowPointId(nullptr));
    EXPECT_EQ(roverkin::towLengthFromId(nullptr), 1.0);
}

TEST(RoverkinTowing, HitchAngleOfAHookDirection) {
    struct Row {
        VECTOR3 direction;
        double angle; // rad
    };
    const Row rows[] = {
        // direction                                 angle
        {{0, 0, -1}, 0.0},                           // straight back
        {{std::sin(0.3), 0, -std::cos(0.3)}, 0.3},   // to the right
        {{-std::sin(0.3), 0, -std::cos(0.3)}, -0.3}, // to the left
        {{1, 0, 0}, kPi / 2},
        {{std::sin(2.5), 0, -std::cos(2.5)}, 2.5}, // beyond a right angle
        {{0, 0, 1}, 0.0},                          // x exactly 0 counts as straight back
        {{1e-9, 0, -1.0000001}, 0.0},              // a little longer than 1: no NaN
        {{-1e-9, 0, 1.0000001}, -kPi},             //
        {{kNaN, 0, -1}, 0.0},
        {{0.5, 0, kNaN}, 0.0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(roverkin::hitchAngle(r.direction), r.angle, 1e-12)
            << "(" << r.direction.x << ", " << r.direction.y << ", " << r.direction.z << ")";

    // And back: a hook direction gives its own angle.
    for (double a : {-2.7, -1.0, -0.01, 0.0, 0.4, 1.9, 2.79}) {
        const VECTOR3 d = roverkin::hookDirection(a);
        EXPECT_EQ(d.y, 0.0);
        EXPECT_NEAR(roverkin::hitchAngle(d), a, 1e-12) << a;
    }
}

TEST(RoverkinTowing, HitchSwingsBehindTheVehicle) {
    const double max = 160 * kDeg; // rad
    struct Row {
        const char* what;
        double angle, distance, turn, length, maxAngle; // rad, m, rad, m, rad
        double expected;                                // rad
    };
    const Row rows[] = {
        // what                                angle  distance  turn    length maxAngle  expected
        {"straight ahead, 5 m/s for 0.1 s", 0.3, 0.5, 0.0, 4.0, max, 0.3 - 0.5 * std::sin(0.3) / 4},
        {"standing still", 0.3, 0.0, 0.0, 4.0, max, 0.3},
        {"straight behind stays straight", 0.0, 0.5, 0.0, 4.0, max, 0.0},
        {"turning right under it", 0.0, 0.5, 0.0893, 4.0, max, 0.0893},
        {"reversing folds it further", 0.3, -0.5, 0.0, 4.0, max, 0.3 + 0.5 * std::sin(0.3) / 4},
        {"left side mirrors the right", -0.3, 0.5, 0.0, 4.0, max, -(0.3 - 0.5 * std::sin(0.3) / 4)},
        {"held at +160 deg", 2.7, 0.0, 0.2, 4.0, max, max},
        {"held at -160 deg", -2.7, 0.0, -0.2, 4.0, max, -max},
        {"held at +30 deg", 0.6, 0.0, 0.0, 4.0, 30 * kDeg, 30 * kDeg},
        {"length 0 used as 1 m", 0.3, 0.5, 0.0, 0.0, max, 0.3 - 0.5 * std::sin(0.3)},
        {"negative length used as 1 m", 0.3, 0.5, 0.0, -2.0, max, 0.3 - 0.5 * std::sin(0.3)},
        {"NaN length used as 1 m", 0.3, 0.5, 0.0, kNaN, max, 0.3 - 0.5 * std::sin(0.3)},
        {"infinite length used as 1 m", 0.3, 0.5, 0.0, kInf, max, 0.3 - 0.5 * std::sin(0.3)},
        {"NaN distance keeps the angle", 0.3, kNaN, 0.0, 4.0, max, 0.3},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(roverkin::swingHitch(r.angle, r.distance, r.turn, r.length, r.maxAngle), r.expected, 1e-12)
            << r.what;
}

TEST(RoverkinTowing, ReversingNeverFoldsPastTheLimit) {
    // Reversing at 2 m/s in 0.02 s steps with a towed vessel 4 m long: the
    // angle grows from 0.3 rad until the limit holds it.
    const double max = 160 * kDeg; // rad
    double angle = 0.3;            // rad
    int steps = 0;
    while (angle < max && steps < 10000) {
        const double next = roverkin::swingHitch(angle, -0.04, 0.0, 4.0, max);
        ASSERT_GT(next, angle) << "step " << steps;
        ASSERT_LE(next, max) << "step " << steps;
        angle = next;
        ++steps;
    }
    EXPECT_EQ(angle, max);
    EXPECT_EQ(roverkin::swingHitch(angle, -0.04, 0.0, 4.0, max), max);
}

} // namespace
