// The arithmetic of the driving step, free of the host: turning, moving
// over the body's surface, pitch and bank from the terrain, and the
// orientation angles handed to the host.
//
// Angles are radians. Heading is measured from north towards east (so a
// positive heading change turns the vehicle to the right); longitude is
// positive east, latitude positive north. Vessel frame: x right, y up,
// z forward, metres.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "corvane/types.h"
#include "trigonometry.h"

namespace roverkin {

// Universal gravitational constant, m^3 kg^-1 s^-2, as the vehicle uses it.
constexpr double kGravitationalConstant = 6.67259e-11;

// Below this |cos latitude| the longitude of a point is taken as if the
// point were that far from the pole (about 6.4 m on a body of Earth's
// size): at the pole itself longitude has no meaning and a metre east would
// be an infinite change of longitude.
constexpr double kMinCosLatitude = 1e-6;

// A 3 x 3 matrix, m[row][column].
struct Matrix3 {
    double m[3][3];
};

// The sine and cosine of one angle, worked out once and used wherever the
// step needs them.
using frame::SinCos;
using frame::sinCos;

// The sine and cosine of atan2(y, x) without the angle itself:
// (y, x) / |(y, x)|. (0, 0) gives the angle 0 (pi for x = -0, as atan2);
// a y or x that is not finite gives those of atan2(y, x), or of 0 when
// that is not finite either.
SinCos directionOf(double y, double x);

// Local surface gravity, m/s^2, of a body of `mass` kg and `radius` m:
// G M / r^2. 0 when the radius is not positive.
double surfaceGravity(double mass, double radius);

// Heading change (rad, positive to the right) of one step of `dt` seconds
// at `speed` m/s (negative in reverse) with the steering at
// `steeringPosition` (-0.5 full left .. +0.5 full right; full lock is
// +-maxSteeringAngle rad at the wheels).
//
// Car (bicycle model): the front wheels at angle delta make the vehicle
// turn about a point on the rear axle line at radius wheelbase / tan delta,
// so driving d metres turns it by d tan(delta) / wheelbase.
//
// Motorcycle: the steering input is a lean angle delta. A rider leaning by
// delta in a steady turn balances gravity against the centripetal
// acceleration: tan(delta) = v^2 / (g r), so r = v^2 / (g tan delta) and
// the turn of one step is d / r = dt g tan(delta) / v (written without r so
// that a straight run, where r is infinite, gives exactly 0).
//
// A wheelbase of 0, a motorcycle at a standstill, or any input that would
// make the result infinite or NaN gives 0: the vehicle keeps its heading
// rather than handing the host a meaningless one.
double headingChange(double steeringPosition, double maxSteeringAngle, double speed, double dt, double wheelbase,
                     bool isMotorcycle, double gravity);
// The same from the tangent of the steering or lean angle,
// steeringPosition * 2 * maxSteeringAngle.
double headingChangeOfTangent(double tangent, double speed, double dt, double wheelbase, bool isMotorcycle,
                              double gravity);

// Brings a heading back into 0..2pi after a change of less than a turn:
// above 2pi one turn is removed, then below 0 one turn is added.
double wrapHeading(double heading);

// A point on the surface, radians.
struct SurfacePoint {
    double lng, lat;
};

// Radians of latitude per metre north and of longitude per metre east at
// a latitude of cosine `cosLat`, on a body with `metresPerDegree` metres of
// surface per degree of arc. A metre north is always 1 / metresPerDegree
// degrees of latitude; a metre east is 1 / (metresPerDegree cos lat)
// degrees of longitude, since the parallel at latitude lat has a radius of
// R cos lat. |cos lat| is taken as at least kMinCosLatitude.
struct SurfaceScale {
    double latPerMetre, lngPerMetre; // rad/m
};
SurfaceScale surfaceScale(double cosLat, double metresPerDegree);

// The point at vessel-frame offset (x right, z forward; metres) from a
// vehicle at (lng, lat) heading `heading` (its sine and cosine). Locally
// the surface is a plane: the offset goes north by
// z cos(heading) - x sin(heading) and east by z sin(heading) + x cos(heading)
// metres.
inline SurfacePoint surfaceOffset(double lng, double lat, SinCos heading, SurfaceScale scale, double x, double z) {
    const double north = z * heading.cos - x * heading.sin; // m
    const double east = z * heading.sin + x * heading.cos;  // m
    return SurfacePoint{lng + east * scale.lngPerMetre, lat + north * scale.latPerMetre};
}

// Pitch (nose up positive) and bank (right side up positive), by their
// sines and cosines.
struct Attitude {
    SinCos pitch, bank;
};

// What the vehicle needs to know to sit on the terrain.
struct GroundGeometry {
    VECTOR3 frontAxlePos;    // m, front-right wheel centre (x = half track)
    VECTOR3 rearAxlePos;     // m, its z is the rear axle's position
    double maxSteeringAngle; // rad
    bool isMotorcycle;
    bool alwaysUpright;
};

// The vehicle's attitude from three terrain heights (m): eR under the
// front-right wheel, eL under the front-left wheel and eB under the middle
// of the rear axle; `lean` is the sine and cosine of the motorcycle's lean,
// 2 steeringPosition maxSteeringAngle.
//  - alwaysUpright: level, whatever the terrain or the lean;
//  - a car banks by atan2(eR - eL, track width); a motorcycle leans into
//    its turn by the steering angle: its bank is -lean;
//  - both pitch by atan2(mean front height - eB, axle distance).
// A height that is not finite (the host could not say) counts as level
// ground for that step: the terrain's pitch and bank are then 0, so the
// vehicle's state is never handed a NaN.
Attitude groundAttitude(double eR, double eL, double eB, SinCos lean, const GroundGeometry& geometry);

// The vessel's rotation relative to the body for a vehicle at (lng, lat)
// with `heading`, `pitch` and `bank` (each by its sine and cosine):
//   Ry(pi/2 - lng) . Rx(-lat) . Rz(heading + pi) . Rx(pi/2 - pitch) . Rz(bank),
// with Rx(a) = rows (1, 0, 0), (0, cos a, -sin a), (0, sin a, cos a),
//      Ry(b) = rows (cos b, 0, sin b), (0, 1, 0), (-sin b, 0, cos b),
//      Rz(c) = rows (cos c, -sin c, 0), (sin c, cos c, 0), (0, 0, 1),
// multiplied out in closed form (cos(pi/2 - x) = sin x, cos(x + pi) = -cos x
// and so on), so that no angle needs more than its one sine and cosine.
// Its columns are the vessel's x (right), y (up) and z (forward) axes in
// the body frame, in which a surface point at (lng, lat) lies in the
// direction (cos lat cos lng, sin lat, cos lat sin lng): read right to
// left, the bank and pitch act in the vessel frame, Rx(pi/2) and Rz(pi)
// stand the vessel up on a surface whose normal is z and turn it to face
// north, Rz(heading) turns it about the normal, and Rx(-lat), Ry(pi/2 - lng)
// carry that surface point from (0, 0, 1) to (lng, lat).
// Inline, so that where only some of its entries are used only those are
// worked out.
inline Matrix3 vesselRotation(SinCos lng, SinCos lat, SinCos heading, SinCos pitch, SinCos bank) {
    // P = Ry(pi/2 - lng) . Rx(-lat) . Rz(heading + pi), with
    // cos(pi/2 - lng) = sin lng, sin(pi/2 - lng) = cos lng, sin(-lat) = -sin lat,
    // cos(heading + pi) = -cos heading, sin(heading + pi) = -sin heading.
    const double ca = lng.sin, sa = lng.cos;
    const double cb = lat.cos, sb = -lat.sin;
    const double cc = -heading.cos, sc = -heading.sin;
    const double p[3][3] = {
        {ca * cc + sa * sb * sc, -ca * sc + sa * sb * cc, sa * cb},
        {cb * sc, cb * cc, -sb},
        {-sa * cc + ca * sb * sc, sa * sc + ca * sb * cc, ca * cb},
    };
    // Q = Rx(pi/2 - pitch) . Rz(bank), with cos(pi/2 - pitch) = sin pitch,
    // sin(pi/2 - pitch) = cos pitch:
    //   rows (ce, -se, 0), (cd se, cd ce, -sd), (sd se, sd ce, cd).
    // In R = P . Q, with w = P[i][1] cd + P[i][2] sd:
    //   R[i][0] = P[i][0] ce + w se, R[i][1] = w ce - P[i][0] se,
    //   R[i][2] = P[i][2] cd - P[i][1] sd.
    const double cd = pitch.sin, sd = pitch.cos;
    const double ce = bank.cos, se = bank.sin;
    Matrix3 r{};
    for (int i = 0; i < 3; ++i) {
        const double w = p[i][1] * cd + p[i][2] * sd;
        r.m[i][0] = p[i][0] * ce + w * se;
        r.m[i][1] = w * ce - p[i][0] * se;
        r.m[i][2] = p[i][2] * cd - p[i][1] * sd;
    }
    return r;
}

// The host's orientation angles of a rotation R:
//   (atan2(R[1][2], R[2][2]), -asin(R[0][2]), atan2(R[0][1], R[0][0])).
// For R = Rx(-a) . Ry(-b) . Rz(-c) with |b| < pi/2 these are (a, b, c).
// The sine is clamped to -1..1 so that rounding cannot give a NaN.
inline VECTOR3 orientationAngles(const Matrix3& r) {
    const double s = std::min(1.0, std::max(-1.0, r.m[0][2]));
    return VECTOR3{frame::arcTangent2(r.m[1][2], r.m[2][2]), -frame::arcSine(s),
                   frame::arcTangent2(r.m[0][1], r.m[0][0])};
}

// One driving step, free of the host: where the vehicle goes and how it
// sits on the terrain.
struct DrivingInput {
    double lng, lat, heading; // rad, where the host has the vehicle
    double speed;             // m/s, signed, along the heading
    double steeringPosition;  // -0.5 full left .. +0.5 full right
    bool moving, steering;    // moving forward or backward; steering off centre
    double dt;                // s
    double wheelbase;         // m, as used for turning
    double gravity;           // m/s^2, local surface gravity
    double metresPerDegree;   // m of surface per degree of arc
    double heightFromGround;  // m
    GroundGeometry geometry;
};

struct DrivingResult {
    double lng, lat, heading; // rad, the new place; unchanged when not moving or turning
    double turn;              // rad, the heading change, positive to the right
    double height;            // m above the ground
    VECTOR3 arot;             // rad, the host's orientation angles
    bool write;               // whether the state goes to the host: moving or steering
};

// The sine and cosine of an angle that moves in small steps. A step to an
// angle within frame::kSmallTurn of the last one turns the last values by
// the difference (frame::turnedBy); each such turn may add half a unit in
// the last place, so after kMostCarried of them, and after a larger step,
// they are worked out afresh.
struct CarriedAngle {
    double angle = std::numeric_limits<double>::quiet_NaN(); // rad, what `value` is of; NaN: nothing yet
    SinCos value{0.0, 1.0};
    int carried = 0; // turns since `value` was worked out afresh
};
constexpr int kMostCarried = 64;

// sin and cos of `angle`, carried from `memo`'s where that can be done, and
// kept there for the next call.
inline SinCos carriedSinCos(CarriedAngle& memo, double angle) {
    if (angle == memo.angle && std::signbit(angle) == std::signbit(memo.angle)) // the same zero too
        return memo.value;
    const double d = angle - memo.angle; // rad, NaN when nothing is kept yet
    if (memo.carried < kMostCarried && d != 0.0 && std::fabs(d) <= frame::kSmallTurn) {
        memo.value = frame::turnedBy(memo.value, d);
        ++memo.carried;
    } else {
        memo.value = sinCos(angle);
        memo.carried = 0;
    }
    memo.angle = angle;
    return memo.value;
}

// What one step keeps for the next: the sines and cosines of the latitude
// and longitude (rad) it ended with, which move by fractions of a
// microradian a step, and the tangent of the last
// steering or lean angle (rad), which stays the same while the steering is
// held; it stands only for exactly that angle's bits.
struct StepMemo {
    CarriedAngle lat, lng;
    bool steerKnown = false;
    double steer = 0.0;
    double steerTangent = 0.0;
};

// The surface height (m) at (lng, lat) rad, as the host gives it.
typedef double (*ElevationQuery)(void* context, double lng, double lat);

// 1. The heading turns while moving with the steering off centre
//    (headingChange), wrapped into 0..2pi.
// 2. Moving, the vehicle goes dt speed metres along the new heading.
// 3. The terrain under the front wheels and the middle of the rear axle
//    (three elevation queries) gives its pitch and bank (groundAttitude).
// 4. Moving or steering, its rotation gives the orientation angles, and a
//    leaning motorcycle sits lower by the cosine of its lean.
DrivingResult drivingStep(const DrivingInput& in, ElevationQuery elevation, void* context, StepMemo& memo);

} // namespace roverkin
