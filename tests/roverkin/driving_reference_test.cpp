// The driving step against the arithmetic it replaced. The step now takes
// one sine and cosine per angle and multiplies the vessel's rotation out in
// closed form; before, it built the rotation from four general rotation
// matrices and took the heading's sine and cosine again for every terrain
// sample. The earlier arithmetic is kept here, and only here, as the
// reference: over a wide table of places, headings, speeds, steering,
// vehicles and terrains both give the same written state, for a first
// step and for the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "driving_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- The earlier arithmetic -------------------------------------------------------

namespace reference {

using roverkin::Matrix3;

Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
    Matrix3 p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return p;
}

// Rx(a) . Ry(b) . Rz(c), angles in rad.
Matrix3 rotationMatrix(double a, double b, double c) {
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const Matrix3 rx{{{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}}};
    const Matrix3 ry{{{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}}};
    const Matrix3 rz{{{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}}};
    return rx * ry * rz;
}

Matrix3 vesselRotation(double lng, double lat, double heading, double pitch, double bank) {
    return rotationMatrix(0.0, kPi / 2.0 - lng, 0.0) * rotationMatrix(-lat, 0.0, 0.0) *
           rotationMatrix(0.0, 0.0, heading + kPi) * rotationMatrix(kPi / 2.0 - pitch, 0.0, bank);
}

roverkin::SurfacePoint surfaceOffset(double lng, double lat, double heading, double x, double z,
                                     double metresPerDegree) {
    const double north = z * std::cos(heading) - x * std::sin(heading);
    const double east = z * std::sin(heading) + x * std::cos(heading);
    const double cosLat = std::max(std::fabs(std::cos(lat)), roverkin::kMinCosLatitude);
    return roverkin::SurfacePoint{lng + east / (metresPerDegree * cosLat) * kDeg,
                                  lat + north / metresPerDegree * kDeg};
}

struct Attitude {
    double pitch, bank; // rad
};

Attitude groundAttitude(double eR, double eL, double eB, double steeringPosition,
                        const roverkin::GroundGeometry& geometry) {
    if (geometry.alwaysUpright)
        return Attitude{0.0, 0.0};
    const bool known = std::isfinite(eR) && std::isfinite(eL) && std::isfinite(eB);
    Attitude a{0.0, 0.0};
    if (geometry.isMotorcycle)
        a.bank = -2.0 * steeringPosition * geometry.maxSteeringAngle;
    else if (known)
        a.bank = std::atan2(eR - eL, 2.0 * geometry.frontAxlePos.x);
    if (known)
        a.pitch = std::atan2((eR + eL) / 2.0 - eB, geometry.frontAxlePos.z - geometry.rearAxlePos.z);
    if (!std::isfinite(a.bank))
        a.bank = 0.0;
    if (!std::isfinite(a.pitch))
        a.pitch = 0.0;
    return a;
}

roverkin::DrivingResult drivingStep(const roverkin::DrivingInput& in, roverkin::ElevationQuery elevation,
                                    void* context) {
    roverkin::DrivingResult out{
        in.lng, in.lat, in.heading, 0.0, in.heightFromGround, VECTOR3{}, in.moving || in.steering};
    const roverkin::GroundGeometry& g = in.geometry;
    if (in.steering && in.moving) {
        out.turn = roverkin::headingChange(in.steeringPosition, g.maxSteeringAngle, in.speed, in.dt, in.wheelbase,
                                           g.isMotorcycle, in.gravity);
        out.heading = roverkin::wrapHeading(out.heading + out.turn);
    }
    if (in.moving) {
        const roverkin::SurfacePoint p =
            surfaceOffset(out.lng, out.lat, out.heading, 0.0, in.dt * in.speed, in.metresPerDegree);
        out.lng = p.lng;
        out.lat = p.lat;
    }
    const VECTOR3 samplesAt[3] = {{g.frontAxlePos.x, 0.0, g.frontAxlePos.z},
                                  {-g.frontAxlePos.x, 0.0, g.frontAxlePos.z},
                                  {0, 0, g.rearAxlePos.z}};
    double e[3];
    for (int i = 0; i < 3; ++i) {
        const roverkin::SurfacePoint p =
            surfaceOffset(out.lng, out.lat, out.heading, samplesAt[i].x, samplesAt[i].z, in.metresPerDegree);
        e[i] = elevation(context, p.lng, p.lat);
    }
    const Attitude a = groundAttitude(e[0], e[1], e[2], in.steeringPosition, g);
    if (out.write) {
        out.arot = roverkin::orientationAngles(vesselRotation(out.lng, out.lat, out.heading, a.pitch, a.bank));
        const double lean = 2.0 * in.steeringPosition * g.maxSteeringAngle;
        out.height = g.isMotorcycle ? std::cos(lean) * in.heightFromGround : in.heightFromGround;
    }
    return out;
}

} // namespace reference

// --- The reference's own checks ---------------------------------------------------

double dot(const VECTOR3& a, const VECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(RoverkinRotation, ElementaryQuarterTurns) {
    struct Row {
        double a, b, c; // rad
        VECTOR3 in, out;
    };
    const Row rows[] = {
        // a        b        c          in          out
        {kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},       // Rx: y to z
        {0, kPi / 2, 0, {0, 0, 1}, {1, 0, 0}},       // Ry: z to x
        {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},       // Rz: x to y
        {kPi / 2, 0, kPi / 2, {1, 0, 0}, {0, 0, 1}}, // Rz first, then Rx
    };
    for (const Row& r : rows) {
        const roverkin::Matrix3 m = reference::rotationMatrix(r.a, r.b, r.c);
        const VECTOR3 v{dot({m.m[0][0], m.m[0][1], m.m[0][2]}, r.in), dot({m.m[1][0], m.m[1][1], m.m[1][2]}, r.in),
                        dot({m.m[2][0], m.m[2][1], m.m[2][2]}, r.in)};
        SCOPED_TRACE("angles " + std::to_string(r.a) + " " + std::to_string(r.b) + " " + std::to_string(r.c));
        EXPECT_NEAR(v.x, r.out.x, 1e-15);
        EXPECT_NEAR(v.y, r.out.y, 1e-15);
        EXPECT_NEAR(v.z, r.out.z, 1e-15);
    }
}

TEST(RoverkinRotation, OrientationAnglesOfARotation) {
    struct Row {
        double a, b, c; // rad
    };
    const Row rows[] = {
        // a     b      c
        {0, 0, 0},
        {0.3, -0.2, 1.1},
        {-2.5, 1.2, -3.0},
        {1.0, -1.5, 0.5},
    };
    for (const Row& r : rows) {
        const VECTOR3 angles = roverkin::orientationAngles(reference::rotationMatrix(-r.a, -r.b, -r.c));
        SCOPED_TRACE("angles " + std::to_string(r.a) + " " + std::to_string(r.b) + " " + std::to_string(r.c));
        EXPECT_NEAR(angles.x, r.a, 1e-12);
        EXPECT_NEAR(angles.y, r.b, 1e-12);
        EXPECT_NEAR(angles.z, r.c, 1e-12);
    }
    // A sine rounded past 1 still gives an angle.
    roverkin::Matrix3 m = reference::rotationMatrix(0, kPi / 2, 0);
    m.m[0][2] = 1.0 + 1e-15;
    const VECTOR3 angles = roverkin::orientationAngles(m);
    EXPECT_NEAR(angles.y, -kPi / 2, 1e-12) << angles.y;
}

// --- Side by side -------------------------------------------------------------

// Terrains over (lng, lat) rad, m; the context is the terrain's amplitude,
// m. Rolling hills of a few hundred metres and of a few kilometres; a NaN
// amplitude stands for a host that cannot give the height.
double hills(void* context, double lng, double lat) {
    const double amplitude = *static_cast<const double*>(context);
    return amplitude * std::sin(4000.0 * lng) * std::cos(3000.0 * lat) + 0.3 * amplitude * std::sin(900.0 * lat);
}

// Whether two results agree: NaN where the other is NaN, otherwise within
// 1e-12 of the larger of the value and 1 (angles in rad, heights in m).
// Orientation angles are compared as turns: pi and -pi are one angle, and
// where an atan2 lies on its cut (the argument's sine an exact 0 that
// rounding makes +-1e-17) either may come out, now as before.
bool agree(double a, double b, bool orientation, double& worst) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    double difference = a - b;
    if (orientation)
        difference = std::remainder(difference, 2 * kPi);
    const double d = std::fabs(difference) / std::max({1.0, std::fabs(a), std::fabs(b)});
    worst = std::max(worst, d);
    return d <= 1e-12;
}

std::string describe(const roverkin::DrivingInput& in, double amplitude) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "lng %.17g lat %.17g heading %.17g speed %g steering %g moving %d steering %d motorcycle %d "
                  "upright %d terrain %g",
                  in.lng, in.lat, in.heading, in.speed, in.steeringPosition, in.moving, in.steering,
                  in.geometry.isMotorcycle, in.geometry.alwaysUpright, amplitude);
    return text;
}

TEST(RoverkinDrivingReference, TheStepWritesWhatTheEarlierArithmeticWrote) {
    // The places keep clear of the poles by 0.1 rad: there the host's
    // orientation angles lose their meaning (the vessel's forward axis
    // along the body's axis), and any two ways of rounding differ in them.
    const double lngs[] = {-kPi + 0.01, -2.0, -0.4, -1e-7, 0.0, 3e-5, 0.8, 2.5, kPi - 0.02};
    const double lats[] = {-1.47, -0.9, -0.2, 0.0, 1e-6, 0.35, 1.0, 1.47};
    const double headings[] = {0.0, 0.2, kPi / 2, 2.0, kPi, 4.0, 3 * kPi / 2, 6.2, 2 * kPi};
    const double speeds[] = {-4.0, 0.0, 0.3, 27.0, 90.0};      // m/s
    const double steerings[] = {-0.5, -0.12, 0.0, 0.031, 0.5}; // steering-position units
    const double amplitudes[] = {0.0, 40.0, 2500.0, kNaN};     // m
    struct Vehicle {
        const char* what;
        VECTOR3 front, rear; // m
        double maxSteeringDeg, wheelbase, height;
        bool motorcycle, upright;
    };
    const Vehicle vehicles[] = {
        // what          front axle          rear axle          max lock  wheelbase  height  moto   upright
        {"car", {0.8, 0, 1.4}, {0, 0, -1.3}, 35, 2.7, 0.5, false, false},
        {"truck", {1.1, 0, 3.0}, {0, 0, -4.5}, 28, 7.5, 1.2, false, false},
        {"motorcycle", {0.0, 0, 0.8}, {0, 0, -0.7}, 40, 1.5, 0.4, true, false},
        {"upright car", {0.8, 0, 1.4}, {0, 0, -1.3}, 35, 2.7, 0.5, false, true},
    };
    const double radius = 6371000.0; // m
    double worst = 0.0;
    long compared = 0;
    for (const Vehicle& v : vehicles)
        for (double lng : lngs)
            for (double lat : lats)
                for (double heading : headings)
                    for (double speed : speeds)
                        for (double steering : steerings)
                            for (double amplitude : amplitudes) {
                                roverkin::DrivingInput in{};
                                in.lng = lng;
                                in.lat = lat;
                                in.heading = heading;
                                in.speed = speed;
                                in.steeringPosition = steering;
                                in.moving = speed != 0.0;
                                in.steering = steering != 0.0;
                                in.dt = 0.02;
                                in.wheelbase = v.wheelbase;
                                in.gravity = 9.81;
                                in.metresPerDegree = radius * 2 * kPi / 360;
                                in.heightFromGround = v.height;
                                in.geometry = roverkin::GroundGeometry{v.front, v.rear, v.maxSteeringDeg * kDeg,
                                                                       v.motorcycle, v.upright};
                                // A second step from where the first ended also
                                // takes the latitude's sine and cosine and the
                                // steering's tangent from the memo; the first
                                // finds in it what a step with another steering
                                // left.
                                roverkin::StepMemo memo;
                                roverkin::DrivingInput other = in;
                                other.steeringPosition = 0.125 - steering;
                                other.moving = other.steering = true;
                                roverkin::drivingStep(other, hills, &amplitude, memo);
                                const roverkin::DrivingResult first =
                                    roverkin::drivingStep(in, hills, &amplitude, memo);
                                if (first.write) {
                                    in.lng = first.lng;
                                    in.lat = first.lat;
                                    in.heading = first.heading;
                                }
                                const roverkin::DrivingResult a =
                                    roverkin::drivingStep(in, hills, &amplitude, memo);
                                const roverkin::DrivingResult b = reference::drivingStep(in, hills, &amplitude);
                                ++compared;
                                ASSERT_EQ(a.write, b.write) << describe(in, amplitude);
                                const double pairs[][2] = {{a.lng, b.lng},         {a.lat, b.lat},
                                                           {a.heading, b.heading}, {a.turn, b.turn},
                                                           {a.height, b.height},   {a.arot.x, b.arot.x},
                                                           {a.arot.y, b.arot.y},   {a.arot.z, b.arot.z}};
                                const char* names[] = {"lng",    "lat",    "heading", "turn",
                                                       "height", "arot.x", "arot.y",  "arot.z"};
                                for (int i = 0; i < 8; ++i)
                                    ASSERT_TRUE(agree(pairs[i][0], pairs[i][1], i >= 5, worst))
                                        << names[i] << ": " << pairs[i][0] << " now, " << pairs[i][1]
                                        << " before; " << describe(in, amplitude) << " (" << v.what << ")";
                            }
    RecordProperty("compared", std::to_string(compared));
    std::printf("%ld steps compared; largest difference %.3g (relative to max(1, |value|))\n", compared, worst);
}

TEST(RoverkinDrivingReference, ALongDriveCarriesItsSinesWithoutDrift) {
    // The latitude's and longitude's sines and cosines are carried from
    // step to step: over long drives every step still writes what the
    // earlier arithmetic wrote from the same place.
    struct Drive {
        const char* what;
        double lng, lat, heading; // rad, where it starts
        double speed, dt;         // m/s, s
        double amplitude;         // m, of the hills
    };
    const Drive drives[] = {
        // what                       lng    lat    heading  speed  dt     hills
        {"town speed, hills", 0.8, 0.35, 0.3, 13.0, 0.02, 40.0},
        {"fast, big steps, far south", -2.0, -1.2, 4.0, 90.0, 0.1, 2500.0},
        {"over the equator, reversing", 3e-5, 2e-4, 3.1, -4.0, 0.02, 0.0},
        {"near the pole, heading north", 2.5, 1.46, 0.05, 27.0, 0.02, 40.0},
    };
    for (const Drive& d : drives) {
        roverkin::DrivingInput in{};
        in.lng = d.lng;
        in.lat = d.lat;
        in.heading = d.heading;
        in.speed = d.speed;
        in.moving = true;
        in.dt = d.dt;
        in.wheelbase = 2.7;
        in.gravity = 9.81;
        in.metresPerDegree = 6371000.0 * 2 * kPi / 360;
        in.heightFromGround = 0.5;
        in.geometry = roverkin::GroundGeometry{{0.8, 0, 1.4}, {0, 0, -1.3}, 35 * kDeg, false, false};
        double amplitude = d.amplitude, worst = 0.0;
        roverkin::StepMemo memo;
        for (int step = 0; step < 20000; ++step) {
            // The steering swings slowly from one side to the other.
            in.steeringPosition = 0.5 * std::sin(step * 0.001);
            in.steering = in.steeringPosition != 0.0;
            const roverkin::DrivingResult a = roverkin::drivingStep(in, hills, &amplitude, memo);
            const roverkin::DrivingResult b = reference::drivingStep(in, hills, &amplitude);
            const double pairs[][2] = {{a.lng, b.lng},       {a.lat, b.lat},       {a.heading, b.heading},
                                       {a.arot.x, b.arot.x}, {a.arot.y, b.arot.y}, {a.arot.z, b.arot.z}};
            for (int i = 0; i < 6; ++i)
                ASSERT_TRUE(agree(pairs[i][0], pairs[i][1], i >= 3, worst))
                    << d.what << ", step " << step << ", value " << i << ": " << pairs[i][0] << " now, "
                    << pairs[i][1] << " before; " << describe(in, amplitude);
            in.lng = a.lng;
            in.lat = a.lat;
            in.heading = a.heading;
        }
        std::printf("%s: largest difference %.3g\n", d.what, worst);
    }
}

TEST(RoverkinDrivingReference, DirectionOfGivesTheSineAndCosineOfAtan2) {
    struct Row {
        double y, x;
    };
    const Row rows[] = {
        // y         x
        {0.0, 1.0},       {1.0, 0.0},  {-1.0, 0.0},   {0.3, -2.0},   {-0.3, -2.0}, {1e-300, 1e-300},
        {1e300, -1e300},  {3.0, 4.0},  {0.0, -0.0},   {0.0, 0.0},    {-0.0, -5.0}, {INFINITY, 1.0},
        {1.0, -INFINITY}, {kNaN, 1.0}, {1e-320, 2.0}, {5e-324, 0.0},
    };
    for (const Row& r : rows) {
        const roverkin::SinCos d = roverkin::directionOf(r.y, r.x);
        double angle = std::atan2(r.y, r.x);
        if (!std::isfinite(angle))
            angle = 0.0;
        EXPECT_NEAR(d.sin, std::sin(angle), 1e-15) << "y " << r.y << " x " << r.x;
        EXPECT_NEAR(d.cos, std::cos(angle), 1e-15) << "y " << r.y << " x " << r.x;
    }
}

} // namespace
