// The arithmetic of driving, without the host: turning, moving over the
// surface, attitude on the terrain, the rotation handed to the host, and the
// pedals and steering.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "controls_math.h"
#include "driving_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- Heading ----------------------------------------------------------------

TEST(RoverkinHeading, CarAndMotorcycleTurns) {
    struct Row {
        const char* what;
        double steering, maxAngleDeg, speed, dt, wheelbase; // -, deg, m/s, s, m
        bool motorcycle;
        double gravity;  // m/s^2
        double expected; // rad
    };
    const double car = std::tan(15 * kDeg) * 1.0 / 3.0;                     // tan(delta) d / wheelbase
    const double bike = 0.1 * 10.0 / (100.0 / (std::tan(15 * kDeg) * 9.8)); // dt v / r
    const Row rows[] = {
        // what                  steer  max  speed  dt   wb  moto   g    expected
        {"car right", 0.25, 30, 10, 0.1, 3, false, 9.8, car},
        {"car left", -0.25, 30, 10, 0.1, 3, false, 9.8, -car},
        {"car reversing right", 0.25, 30, -10, 0.1, 3, false, 9.8, -car},
        {"car straight", 0.0, 30, 10, 0.1, 3, false, 9.8, 0.0},
        {"motorcycle right", 0.25, 30, 10, 0.1, 3, true, 9.8, bike},
        {"motorcycle reversing", 0.25, 30, -10, 0.1, 3, true, 9.8, -bike},
        {"motorcycle straight", 0.0, 30, 10, 0.1, 3, true, 9.8, 0.0},
        // Degenerate inputs keep the heading instead of giving inf or NaN.
        {"car wheelbase 0", 0.25, 30, 10, 0.1, 0, false, 9.8, 0.0},
        {"car wheelbase 0 straight", 0.0, 30, 10, 0.1, 0, false, 9.8, 0.0},
        {"motorcycle at rest", 0.25, 30, 0, 0.1, 3, true, 9.8, 0.0},
        {"car NaN speed", 0.25, 30, kNaN, 0.1, 3, false, 9.8, 0.0},
        {"motorcycle inf gravity", 0.25, 30, 10, 0.1, 3, true, INFINITY, 0.0},
    };
    EXPECT_NEAR(car, 0.0893, 5e-5);
    EXPECT_NEAR(bike, 0.0263, 5e-5);
    EXPECT_NEAR(100.0 / (std::tan(15 * kDeg) * 9.8), 38.1, 0.05); // turning radius, m
    for (const Row& r : rows) {
        const double got = roverkin::headingChange(r.steering, r.maxAngleDeg * kDeg, r.speed, r.dt, r.wheelbase,
                                                   r.motorcycle, r.gravity);
        EXPECT_NEAR(got, r.expected, 1e-12) << r.what;
    }
}

TEST(RoverkinHeading, WrapsOnceIntoOneTurn) {
    struct Row {
        double heading, expected; // rad
    };
    const Row rows[] = {
        // heading         expected
        {6.28 + 0.01, 6.29 - 2 * kPi},                                               // about 0.0068
        {0.005 - 0.01, 2 * kPi - 0.005}, {1.0, 1.0}, {0.0, 0.0}, {2 * kPi, 2 * kPi}, // exactly one turn stays
    };
    for (const Row& r : rows)
        EXPECT_NEAR(roverkin::wrapHeading(r.heading), r.expected, 1e-12) << "heading " << r.heading;
    EXPECT_NEAR(roverkin::wrapHeading(6.29), 0.0068, 5e-5);
}

// --- Moving over the surface --------------------------------------------------

constexpr double kRadius = 6371000.0;                        // m
constexpr double kMetresPerDegree = kRadius * 2 * kPi / 360; // m per degree

// The point (x right, z forward; m) from a vehicle at (lng, lat) heading
// `heading` (rad) on the test body.
roverkin::SurfacePoint offset(double lng, double lat, double heading, double x, double z) {
    return roverkin::surfaceOffset(lng, lat, roverkin::sinCos(heading),
                                   roverkin::surfaceScale(std::cos(lat), kMetresPerDegree), x, z);
}

// Great-circle distance, m, between two surface points on the body.
double surfaceDistance(double lng1, double lat1, double lng2, double lat2) {
    const double s = std::sin((lat2 - lat1) / 2), t = std::sin((lng2 - lng1) / 2);
    return 2 * kRadius * std::asin(std::sqrt(s * s + std::cos(lat1) * std::cos(lat2) * t * t));
}

TEST(RoverkinSurface, NorthAndEastStepsAtZeroAndSixtyDegrees) {
    const double d = 10.0;                             // m
    const double oneArc = d / kMetresPerDegree * kDeg; // rad of arc for d metres
    struct Row {
        double latDeg, headingDeg;
        double dLng, dLat; // rad
    };
    const Row rows[] = {
        // lat  heading  dLng                  dLat
        {0, 0, 0.0, oneArc},         {0, 90, oneArc, 0.0},       {0, 180, 0.0, -oneArc},
        {60, 0, 0.0, oneArc},        {60, 90, 2 * oneArc, 0.0}, // cos 60 = 1/2: twice the longitude
        {60, 270, -2 * oneArc, 0.0}, {-60, 90, 2 * oneArc, 0.0},
    };
    for (const Row& r : rows) {
        const double lng = 0.3, lat = r.latDeg * kDeg;
        const roverkin::SurfacePoint p = offset(lng, lat, r.headingDeg * kDeg, 0.0, d);
        SCOPED_TRACE("lat " + std::to_string(r.latDeg) + " heading " + std::to_string(r.headingDeg));
        EXPECT_NEAR(p.lng - lng, r.dLng, 1e-15);
        EXPECT_NEAR(p.lat - lat, r.dLat, 1e-15);
    }
}

TEST(RoverkinSurface, DistanceMovedIsTheDistanceDrivenAtEveryLatitude) {
    // Tolerance: a step taken on the local plane misses the sphere by a
    // second-order term, about d^2 tan|lat| / R (the meridians converge
    // towards the pole): 1e-5 m at 60 deg, 1e-3 m at 89 deg for 10 m.
    const double d = 10.0; // m
    for (double latDeg : {0.0, 30.0, 60.0, -75.0, 89.0})
        for (double headingDeg : {0.0, 45.0, 90.0, 135.0, 300.0}) {
            const double lng = -1.0, lat = latDeg * kDeg;
            const roverkin::SurfacePoint p = offset(lng, lat, headingDeg * kDeg, 0.0, d);
            const double tolerance = 1e-9 + d * d * std::tan(std::fabs(lat)) / kRadius; // m
            EXPECT_NEAR(surfaceDistance(lng, lat, p.lng, p.lat), d, tolerance)
                << "lat " << latDeg << " heading " << headingDeg;
        }
}

TEST(RoverkinSurface, SamplePointsLieWhereTheWheelsAre) {
    // A point 1 m right and 2 m ahead of a vehicle heading east at 60 deg
    // north lies 2 m east and 1 m south.
    const double lat = 60 * kDeg;
    const roverkin::SurfacePoint p = offset(0.0, lat, 90 * kDeg, 1.0, 2.0);
    EXPECT_NEAR(p.lng * kRadius * std::cos(lat), 2.0, 1e-9);
    EXPECT_NEAR((p.lat - lat) * kRadius, -1.0, 1e-9);
    EXPECT_NEAR(surfaceDistance(0.0, lat, p.lng, p.lat), std::sqrt(5.0), 1e-6);
}

TEST(RoverkinSurface, AtThePoleTheLongitudeStaysFinite) {
    for (double lat : {kPi / 2, -kPi / 2}) {
        const roverkin::SurfacePoint p = offset(0.0, lat, kPi / 2, 0.0, 1.0);
        EXPECT_TRUE(std::isfinite(p.lng)) << p.lng;
        EXPECT_TRUE(std::isfinite(p.lat)) << p.lat;
    }
}

TEST(RoverkinSurface, GravityOfTheBody) {
    EXPECT_NEAR(roverkin::surfaceGravity(5.972e24, 6371000.0), 6.67259e-11 * 5.972e24 / (6371000.0 * 6371000.0),
                1e-12);
    EXPECT_NEAR(roverkin::surfaceGravity(5.972e24, 6371000.0), 9.81746, 1e-5);
    EXPECT_EQ(roverkin::surfaceGravity(5.972e24, 0.0), 0.0);
}

// --- Attitude on the terrain --------------------------------------------------

TEST(RoverkinAttitude, PitchAndBankFromThreeHeights) {
    // Track 1.5 m (front x 0.75), axle distance 3 m (front z 1.5, rear z -1.5).
    const VECTOR3 front{0.75, 0.0, 1.5}, rear{0.0, 0.0, -1.5};
    const double lean = 30 * kDeg; // max steering angle
    struct Row {
        const char* what;
        double eR, eL, eB; // m
        double steering;
        bool motorcycle, upright;
        double pitch, bank; // rad
    };
    const Row rows[] = {
        // what                      eR    eL    eB  steer  moto   upright pitch                bank
        {"flat car", 0, 0, 0, 0.3, false, false, 0, 0},
        {"rising 1 m", 1, 1, 0, 0, false, false, std::atan2(1, 3), 0},
        {"falling 1 m", 0, 0, 1, 0, false, false, std::atan2(-1, 3), 0},
        {"right side up", 0.3, 0, 0, 0, false, false, std::atan2(0.15, 3), std::atan2(0.3, 1.5)},
        {"upright on a slope", 1, 0, 0, 0, false, true, 0, 0},
        {"motorcycle leaning right", 0, 0, 0, 0.5, true, false, 0, -lean},
        {"motorcycle leaning left", 0, 0, 0, -0.25, true, false, 0, lean / 2},
        {"upright motorcycle leaning", 0, 0, 0, 0.5, true, true, 0, 0},
        // A height the host could not give: level for this step.
        {"car, NaN right", kNaN, 0, 0, 0, false, false, 0, 0},
        {"car, NaN rear", 1, 1, kNaN, 0, false, false, 0, 0},
        {"motorcycle, NaN left", 0, kNaN, 0, 0.5, true, false, 0, -lean},
        {"car, infinite front", INFINITY, INFINITY, 0, 0, false, false, 0, 0},
    };
    for (const Row& r : rows) {
        const roverkin::GroundGeometry g{front, rear, lean, r.motorcycle, r.upright};
        const roverkin::Attitude a =
            roverkin::groundAttitude(r.eR, r.eL, r.eB, roverkin::sinCos(2 * r.steering * lean), g);
        EXPECT_NEAR(a.pitch.sin, std::sin(r.pitch), 1e-12) << r.what;
        EXPECT_NEAR(a.pitch.cos, std::cos(r.pitch), 1e-12) << r.what;
        EXPECT_NEAR(a.bank.sin, std::sin(r.bank), 1e-12) << r.what;
        EXPECT_NEAR(a.bank.cos, std::cos(r.bank), 1e-12) << r.what;
    }
    // Without wheels both axles sit at the origin: atan2(0, 0) is 0.
    const roverkin::GroundGeometry none{{0, 0, 0}, {0, 0, 0}, lean, false, false};
    const roverkin::Attitude a = roverkin::groundAttitude(0, 0, 0, roverkin::SinCos{0, 1}, none);
    EXPECT_EQ(a.pitch.sin, 0.0);
    EXPECT_EQ(a.pitch.cos, 1.0);
    EXPECT_EQ(a.bank.sin, 0.0);
    EXPECT_EQ(a.bank.cos, 1.0);
}

// --- Rotation -----------------------------------------------------------------

VECTOR3 column(const roverkin::Matrix3& r, int j) {
    return VECTOR3{r.m[0][j], r.m[1][j], r.m[2][j]};
}
double dot(const VECTOR3& a, const VECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(RoverkinRotation, VesselAxesFollowTheSurfaceHeadingPitchAndBank) {
    struct Row {
        double lngDeg, latDeg, headingDeg, pitchDeg, bankDeg;
    };
    const Row rows[] = {
        // lng   lat  heading pitch bank
        {0, 0, 0, 0, 0},       {30, 0, 90, 0, 0},     {-120, 60, 45, 0, 0},
        {10, -45, 200, 10, 0}, {75, 20, 300, 0, -15}, {5, 80, 10, -5, 20},
    };
    for (const Row& r : rows) {
        const double lng = r.lngDeg * kDeg, lat = r.latDeg * kDeg, hdg = r.headingDeg * kDeg;
        const double pitch = r.pitchDeg * kDeg, bank = r.bankDeg * kDeg;
        const roverkin::Matrix3 m =
            roverkin::vesselRotation(roverkin::sinCos(lng), roverkin::sinCos(lat), roverkin::sinCos(hdg),
                                     roverkin::sinCos(pitch), roverkin::sinCos(bank));
        SCOPED_TRACE("lng " + std::to_string(r.lngDeg) + " lat " + std::to_string(r.latDeg) + " heading " +
                     std::to_string(r.headingDeg) + " pitch " + std::to_string(r.pitchDeg) + " bank " +
                     std::to_string(r.bankDeg));
        // Local directions at (lng, lat) in the body frame.
        const VECTOR3 up{std::cos(lat) * std::cos(lng), std::sin(lat), std::cos(lat) * std::sin(lng)};
        const VECTOR3 north{-std::sin(lat) * std::cos(lng), std::cos(lat), -std::sin(lat) * std::sin(lng)};
        const VECTOR3 east{-std::sin(lng), 0, std::cos(lng)};
        const VECTOR3 right = column(m, 0), vUp = column(m, 1), forward = column(m, 2);
        // A proper rotation: orthonormal columns.
        EXPECT_NEAR(dot(right, right), 1, 1e-12);
        EXPECT_NEAR(dot(vUp, vUp), 1, 1e-12);
        EXPECT_NEAR(dot(forward, forward), 1, 1e-12);
        EXPECT_NEAR(dot(right, vUp), 0, 1e-12);
        EXPECT_NEAR(dot(right, forward), 0, 1e-12);
        EXPECT_NEAR(dot(vUp, forward), 0, 1e-12);
        // Nose up by the pitch, right side up by the bank.
        EXPECT_NEAR(dot(forward, up), std::sin(pitch), 1e-12);
        // The bank turns the vehicle about its pitched forward axis.
        EXPECT_NEAR(dot(right, up), std::sin(bank) * std::cos(pitch), 1e-12);
        // The forward axis, flattened onto the ground, points along the heading.
        EXPECT_NEAR(dot(forward, north), std::cos(pitch) * std::cos(hdg), 1e-12);
        EXPECT_NEAR(dot(forward, east), std::cos(pitch) * std::sin(hdg), 1e-12);
        if (r.pitchDeg == 0 && r.bankDeg == 0) {
            EXPECT_NEAR(dot(vUp, up), 1, 1e-12);
        }
    }
}

// --- Pedals and steering --------------------------------------------------------

roverkin::DriveSettings settings() {
    roverkin::DriveSettings s;
    s.acceleration = 1.0;    // g
    s.brake = 2.0;           // g; m/s^2 in reverse
    s.maxSpeed = 36.0;       // km/h = 10 m/s
    s.reverseMaxSpeed = 1.8; // km/h = 0.5 m/s
    s.fullPedalTime = 1.0;   // s
    s.steeringSpeed = 0.32;  // per s: 0.032 per 0.1 s frame
    s.gravity = 9.81;        // m/s^2
    return s;
}

roverkin::DriverKeys keys(const char* which) {
    roverkin::DriverKeys k;
    for (const char* c = which; *c; ++c)
        switch (*c) {
        case '8':
            k.throttle = true;
            break;
        case '2':
            k.brake = true;
            break;
        case '4':
            k.left = true;
            break;
        case '6':
            k.right = true;
            break;
        case '5':
            k.centre = true;
            break;
        case 'C':
            k.ctrl = true;
            break;
        case 'S':
            k.shift = true;
            break;
        case 'A':
            k.alt = true;
            break;
        }
    return k;
}

// The keys held, as letters in the order of keys().
std::string held(const roverkin::DriverKeys& k) {
    std::string s;
    s += k.throttle ? "8" : "";
    s += k.brake ? "2" : "";
    s += k.left ? "4" : "";
    s += k.right ? "6" : "";
    s += k.centre ? "5" : "";
    s += k.ctrl ? "C" : "";
    s += k.shift ? "S" : "";
    s += k.alt ? "A" : "";
    return s;
}

TEST(RoverkinControls, KeyboardStateBytes) {
    struct Row {
        int scanCode;
        const char* keys; // what it stands for, as in keys()
    };
    const Row rows[] = {
        // scan code  keys
        {0x48, "8"}, {0x50, "2"}, {0x4B, "4"}, {0x4D, "6"}, {0x4C, "5"}, {0x1D, "C"},
        {0x9D, "C"}, {0x2A, "S"}, {0x36, "S"}, {0x38, "A"}, {0xB8, "A"}, {0x22, ""},
    };
    for (const Row& r : rows) {
        char state[256] = {};
        state[r.scanCode] = static_cast<char>(0x80);
        EXPECT_EQ(held(roverkin::readDriverKeys(state)), r.keys) << "scan code " << r.scanCode;
        state[r.scanCode] = 0x7f; // only the top bit counts
        EXPECT_EQ(held(roverkin::readDriverKeys(state)), "") << "scan code " << r.scanCode;
    }
}

TEST(RoverkinControls, ThrottleRampsThePedalAndTheSpeed) {
    roverkin::DriveState s;
    bool braking = true;
    for (int i = 1; i <= 12; ++i) {
        const double before = s.speed;
        s = roverkin::applyDriverKeys(s, keys("8"), settings(), 0.1, braking);
        const double pedal = std::min(0.1 * i, 1.0);
        EXPECT_NEAR(s.throttlePedal, pedal, 1e-12) << "step " << i;
        EXPECT_NEAR(s.speed - before, 0.1 * 9.81 * pedal, 1e-12) << "step " << i; // 0.0981, 0.1962, ...
        EXPECT_FALSE(braking);
    }
    // A modifier, or letting go, drops the pedal but keeps the speed.
    const double cruising = s.speed;
    for (const char* k : {"8S", "8C", "8A", ""}) {
        roverkin::DriveState t = roverkin::applyDriverKeys(s, keys(k), settings(), 0.1, braking);
        EXPECT_EQ(t.throttlePedal, 0.0) << k;
        EXPECT_EQ(t.speed, cruising) << k;
    }
}

TEST(RoverkinControls, ThrottleStopsAboveTheTopSpeed) {
    struct Row {
        double speed; // m/s before
        double pedal; // before
        double speedAfter, pedalAfter;
    };
    const Row rows[] = {
        // speed  pedal  speed after            pedal after
        {36.0 / 3.6, 0.5, 36.0 / 3.6 + 0.1 * 9.81 * 0.6, 0.6}, // exactly the top speed: one more push
        {10.01, 0.5, 10.01, 0.5},                              // above: the pedal freezes
    };
    for (const Row& r : rows) {
        roverkin::DriveState s;
        s.speed = r.speed;
        s.throttlePedal = r.pedal;
        bool braking = false;
        s = roverkin::applyDriverKeys(s, keys("8"), settings(), 0.1, braking);
        EXPECT_NEAR(s.speed, r.speedAfter, 1e-12) << "from " << r.speed;
        EXPECT_NEAR(s.throttlePedal, r.pedalAfter, 1e-12) << "from " << r.speed;
    }
}

TEST(RoverkinControls, BrakeAndReverse) {
    struct Row {
        const char* what;
        const char* keys;
        double speed;      // m/s before
        double speedAfter; // m/s
        double brakePedal; // after
        bool braking;
    };
    const Row rows[] = {
        // what                       keys  speed  speed after             pedal  braking
        {"braking", "2", 5.0, 5.0 - 0.1 * 2 * 9.81 * 0.1, 0.1, true},
        {"braking to a stop", "2", 0.1, 0.0, 0.1, true},
        {"braking while reversing", "2", -0.3, 0.0, 0.1, true}, // stops at once
        {"reverse from rest", "2C", 0.0, -0.2, 0.0, false},
        {"reverse further", "2C", -0.2, -0.4, 0.0, false},
        {"reverse at the limit", "2C", -0.5, -0.7, 0.0, false}, // checked before the step
        {"reverse past the limit", "2C", -0.7, -0.7, 0.0, false},
        {"reverse while rolling forward", "2C", 1.0, 1.0, 0.0, false},
        {"shift blocks both", "2CS", 0.0, 0.0, 0.0, false},
    };
    for (const Row& r : rows) {
        roverkin::DriveState s;
        s.speed = r.speed;
        bool braking = !r.braking;
        s = roverkin::applyDriverKeys(s, keys(r.keys), settings(), 0.1, braking);
        EXPECT_NEAR(s.speed, r.speedAfter, 1e-12) << r.what;
        EXPECT_NEAR(s.brakePedal, r.brakePedal, 1e-12) << r.what;
        EXPECT_EQ(braking, r.braking) << r.what;
    }
}

TEST(RoverkinControls, InstantPedalsNeverGiveNaN) {
    // A full pedal time of 0 (or less) presses a pedal fully at once, also
    // in a frame of 0 s (0 / 0 would otherwise be NaN, and a negative time
    // would release the pedal).
    roverkin::DriveSettings st = settings();
    for (double fullPedalTime : {0.0, -1.0})
        for (double dt : {0.1, 0.0}) {
            st.fullPedalTime = fullPedalTime;
            roverkin::DriveState s;
            bool braking = false;
            s = roverkin::applyDriverKeys(s, keys("8"), st, dt, braking);
            EXPECT_EQ(s.throttlePedal, 1.0) << "full pedal time " << fullPedalTime << ", dt " << dt;
            EXPECT_NEAR(s.speed, dt * 9.81, 1e-12) << "full pedal time " << fullPedalTime << ", dt " << dt;
        }
}

TEST(RoverkinControls, Steering) {
    struct Row {
        const char* what;
        const char* keys;
        double before, after; // steering position
    };
    const Row rows[] = {
        // what                       keys   before   after
        {"left", "4", 0.0, -0.032},
        {"right", "6", 0.0, 0.032},
        {"both: left wins", "46", 0.1, 0.068},
        {"fine left with Ctrl", "4C", 0.0, -0.0032},
        {"left at full lock", "4", -0.49, -0.5},
        {"right at full lock", "6", 0.49, 0.5},
        {"shift: back to centre", "4S", 0.3, 0.268},
        {"alt: back to centre", "6A", 0.3, 0.268},
        {"released", "", 0.3, 0.268},
        {"released, Ctrl still full rate", "C", 0.3, 0.268},
        {"centre key", "5", 0.4, 0.0},
        {"centre key with a turn", "65", 0.4, 0.0},
        {"centre key with Ctrl: no", "5C", 0.4, 0.368},
        {"past full lock comes back inside", "", -0.7, -0.499},
    };
    for (const Row& r : rows) {
        roverkin::DriveState s;
        s.steeringPosition = r.before;
        bool braking = false;
        s = roverkin::applyDriverKeys(s, keys(r.keys), settings(), 0.1, braking);
        EXPECT_NEAR(s.steeringPosition, r.after, 1e-12) << r.what;
    }
}

TEST(RoverkinControls, CentreSteeringStepsTowardsCentre) {
    struct Row {
        double position, step, snap, expected; // steering-position units
    };
    const Row rows[] = {
        // position  step   snap   expected
        {0.3, 0.032, 0.05, 0.268},   {0.082, 0.032, 0.05, 0.05},
        {0.05, 0.032, 0.05, 0.0},    // within the snap distance
        {0.03, 0.032, -0.05, 0.0},   // the snap distance's sign does not matter
        {0.0, 0.032, 0.05, 0.0},     // centred stays centred
        {-0.3, 0.032, 0.05, -0.268}, // left of centre: no snapping
        {-0.03, 0.01, 0.05, -0.02},  //
        {-0.01, 0.032, 0.05, 0.022}, // may pass centre by up to the snap distance
        {0.06, 0.08, 0.05, -0.02},   // the same from the right
        {-0.01, 0.06, 0.05, 0.05},   // landing at the snap distance
        {0.3, 0.6, 0.05, 0.0},       // a step landing farther beyond centre stops at it
        {-0.4, 0.6, 0.05, 0.0},      //
        {-0.5, 2.0, 0.05, 0.0},      //
    };
    for (const Row& r : rows)
        EXPECT_NEAR(roverkin::CentreSteering(r.position, r.step, r.snap), r.expected, 1e-12)
            << "position " << r.position << " step " << r.step << " snap " << r.snap;
}

// Frames of releasing the steering from `position` until it is centred (at
// most 1000); every position on the way is appended to `path`.
int framesToCentre(double position, double step, std::vector<double>& path) {
    int frames = 0;
    while (position != 0.0 && frames < 1000) {
        position = roverkin::CentreSteering(position, step, 0.05);
        path.push_back(position);
        ++frames;
    }
    return frames;
}

TEST(RoverkinControls, ReleasedSteeringComesToRestAtCentre) {
    // Released from 0.3 in steps of 0.032: down to at most 0.05, then 0.
    std::vector<double> path;
    EXPECT_EQ(framesToCentre(0.3, 0.032, path), 9);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_NEAR(path[i], 0.3 - 0.032 * (i + 1), 1e-12) << "frame " << i;
    EXPECT_GT(path[path.size() - 2], 0.0);
    EXPECT_LE(path[path.size() - 2], 0.05 + 1e-12);

    // From -0.01: 0.022, then 0.
    path.clear();
    EXPECT_EQ(framesToCentre(-0.01, 0.032, path), 2);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path[0], 0.022, 1e-12);

    // A step larger than the position (a fast "Steering_Speed" or a long
    // frame) that carries it below zero would swing the wheels from side to
    // side for ever if the next step were let back past the snap distance;
    // this is not limited to steps of more than half the range.
    struct Row {
        double position, step; // steering-position units
    };
    const Row rows[] = {
        // position  step
        {0.3, 0.6}, {-0.3, 0.6}, {0.5, 0.9}, {0.45, 0.5}, {-0.499, 0.55}, {0.2, 0.24}, {0.07, 0.08},
    };
    for (const Row& r : rows) {
        path.clear();
        const int frames = framesToCentre(r.position, r.step, path);
        EXPECT_LE(frames, 2) << "from " << r.position << " by " << r.step;
        for (double p : path)
            EXPECT_LE(std::fabs(p), std::fabs(r.position)) << "from " << r.position << " by " << r.step;
    }
}

} // namespace
