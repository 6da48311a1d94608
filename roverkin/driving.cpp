/*
 * Works out one driving step's geometry from plain angles: the heading change from steering, its
 * wrap into one turn, the surface point at a vessel-frame offset, pitch and bank from three
 * terrain heights, and the vessel's rotation built from elementary rotations and read back as the
 * host's angles. The functions share no state; a step calls them in that order, each result
 * feeding the next.
 */
#include "driving.h"

#include <algorithm>
#include <cmath>

namespace roverkin {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0; // rad per degree

} // namespace

Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
    Matrix3 p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return p;
}

Matrix3 RotationMatrix(double a, double b, double c) {
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const Matrix3 rx{{{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}}};
    const Matrix3 ry{{{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}}};
    const Matrix3 rz{{{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}}};
    // Matrix products do not commute: applied to a vector, rz acts first, then ry, then rx.
    return rx * ry * rz;
}

double surfaceGravity(double mass, double radius) {
    if (!(radius > 0.0))
        return 0.0;
    return mass * kGravitationalConstant / (radius * radius);
}

double headingChange(double steeringPosition, double maxSteeringAngle, double speed, double dt, double wheelbase,
                     bool isMotorcycle, double gravity) {
    // steeringPosition runs -0.5..0.5, so doubling it gives -1..1 of full lock: 0.25 with a 0.5
    // rad maximum is 0.25 rad.
    const double delta = steeringPosition * 2.0 * maxSteeringAngle; // rad, wheel or lean angle
    double change = 0.0;                                            // rad
    if (isMotorcycle) {
        if (speed == 0.0)
            return 0.0;
        change = dt * gravity * std::tan(delta) / speed;
    } else {
        if (wheelbase == 0.0)
            return 0.0;
        // Example: delta 0.25 rad (tan about 0.2553), 1 m driven (dt 0.1 s at 10 m/s) on a 2.5 m
        // wheelbase turns by about 0.102 rad.
        change = std::tan(delta) * (dt * speed) / wheelbase;
    }
    // A huge tangent near full lock or lean, or a NaN input, could make change infinite or NaN;
    // the heading is then kept.
    return std::isfinite(change) ? change : 0.0;
}

double wrapHeading(double heading) {
    const double turn = 2.0 * kPi;
    // Strictly above, so exactly 2pi stays; only one turn is taken off or added, so 7 rad becomes
    // about 0.717 and -0.1 about 6.183.
    if (heading > turn)
        heading -= turn;
    if (heading < 0.0)
        heading += turn;
    return heading;
}

SurfacePoint surfaceOffset(double lng, double lat, double heading, double x, double z, double metresPerDegree) {
    const double north = z * std::cos(heading) - x * std::sin(heading); // m
    const double east = z * std::sin(heading) + x * std::cos(heading);  // m
    const double cosLat = std::max(std::fabs(std::cos(lat)), kMinCosLatitude);
    // East metres are divided by the shrunken parallel, north metres are not; with 111000 m per
    // degree, 111 m north adds 0.001 degree, about 1.745e-5 rad.
    return SurfacePoint{lng + east / (metresPerDegree * cosLat) * kDegree,
                        lat + north / metresPerDegree * kDegree};
}

Attitude groundAttitude(double eR, double eL, double eB, double steeringPosition, const GroundGeometry& geometry) {
    if (geometry.alwaysUpright)
        return Attitude{0.0, 0.0};
    const bool known = std::isfinite(eR) && std::isfinite(eL) && std::isfinite(eB);
    Attitude a{0.0, 0.0};
    if (geometry.isMotorcycle)
        a.bank = -2.0 * steeringPosition * geometry.maxSteeringAngle;
    else if (known)
        a.bank = std::atan2(eR - eL, 2.0 * geometry.frontAxlePos.x);
    // The full axle distance, also when four-wheel steering halves the
    // wheelbase used for turning.
    if (known)
        a.pitch = std::atan2((eR + eL) / 2.0 - eB, geometry.frontAxlePos.z - geometry.rearAxlePos.z);
    if (!std::isfinite(a.bank))
        a.bank = 0.0;
    if (!std::isfinite(a.pitch))
        a.pitch = 0.0;
    return a;
}

Matrix3 vesselRotation(double lng, double lat, double heading, double pitch, double bank) {
    return RotationMatrix(0.0, kPi / 2.0 - lng, 0.0) * RotationMatrix(-lat, 0.0, 0.0) *
           RotationMatrix(0.0, 0.0, heading + kPi) * RotationMatrix(kPi / 2.0 - pitch, 0.0, bank);
}

VECTOR3 orientationAngles(const Matrix3& r) {
    const double s = std::min(1.0, std::max(-1.0, r.m[0][2]));
    return VECTOR3{std::atan2(r.m[1][2], r.m[2][2]), -std::asin(s), std::atan2(r.m[0][1], r.m[0][0])};
}

} // namespace roverkin
