/*
 * Carries out the driving step from sines and cosines rather than angles: directionOf turns a (y,
 * x) pair into the sine and cosine of its direction, and drivingStep chains heading, position,
 * three terrain samples, attitude and orientation. The same StepMemo must be passed from one step
 * to the next for a vehicle; it keeps the steering tangent and carries latitude and longitude
 * sines and cosines so most steps skip fresh trigonometry.
 */
#include "driving_math.h"
#include "units_and_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace roverkin {

namespace {

using frame::kPi;
constexpr double kDegree = kPi / 180.0; // rad per degree

// Compares bit patterns: unlike ==, a NaN matches the same NaN, and +0 differs from -0, whose
// tangents differ in sign.
bool sameBits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

} // namespace

SinCos directionOf(double y, double x) {
    const double scale = std::max(std::fabs(y), std::fabs(x));
    // Between these bounds neither square can overflow or lose digits to
    // underflow, and the length is taken directly.
    if (scale >= 1e-150 && scale <= 1e150) {
        const double inverse = 1.0 / std::sqrt(y * y + x * x); // 1/m
        return SinCos{y * inverse, x * inverse};
    }
    if (!std::isfinite(y) || !std::isfinite(x)) {
        const double angle = std::atan2(y, x); // rad
        // atan2(inf, 1) is pi/2, giving (1, 0); a NaN part gives a NaN angle and so the level pair
        // (0, 1).
        return std::isfinite(angle) ? sinCos(angle) : SinCos{0.0, 1.0};
    }
    if (scale == 0.0)
        return std::signbit(x) ? SinCos{0.0, -1.0} : SinCos{0.0, 1.0};
    // Scaled by the larger part first, so that neither square overflows
    // nor underflows.
    const double ys = y / scale, xs = x / scale;
    const double length = std::sqrt(ys * ys + xs * xs);
    // Example: (3e-200, 4e-200) scales to (0.75, 1), of length 1.25, giving (0.6, 0.8) as unscaled
    // (3, 4) would.
    return SinCos{ys / length, xs / length};
}

double surfaceGravity(double mass, double radius) {
    if (!(radius > 0.0))
        return 0.0;
    return mass * kGravitationalConstant / (radius * radius);
}

double headingChange(double steeringPosition, double maxSteeringAngle, double speed, double dt, double wheelbase,
                     bool isMotorcycle, double gravity) {
    const double delta = steeringPosition * 2.0 * maxSteeringAngle; // rad, wheel or lean angle
    return headingChangeOfTangent(std::tan(delta), speed, dt, wheelbase, isMotorcycle, gravity);
}

double headingChangeOfTangent(double tangent, double speed, double dt, double wheelbase, bool isMotorcycle,
                              double gravity) {
    double change = 0.0; // rad
    if (isMotorcycle) {
        if (speed == 0.0)
            return 0.0;
        change = dt * gravity * tangent / speed;
    } else {
        if (wheelbase == 0.0)
            return 0.0;
        change = tangent * (dt * speed) / wheelbase;
    }
    return std::isfinite(change) ? change : 0.0;
}

double wrapHeading(double heading) {
    const double turn = 2.0 * kPi;
    if (heading > turn)
        heading -= turn;
    if (heading < 0.0)
        heading += turn;
    return heading;
}

SurfaceScale surfaceScale(double cosLat, double metresPerDegree) {
    const double c = std::max(std::fabs(cosLat), kMinCosLatitude);
    const double latPerMetre = kDegree / metresPerDegree;
    // Example: 111000 m per degree gives about 1.572e-7 rad of latitude per metre; at cos lat 0.5,
    // about 3.144e-7 rad of longitude.
    return SurfaceScale{latPerMetre, latPerMetre / c};
}

Attitude groundAttitude(double eR, double eL, double eB, SinCos lean, const GroundGeometry& geometry) {
    const SinCos level{0.0, 1.0};
    if (geometry.alwaysUpright)
        return Attitude{level, level};
    const bool known = std::isfinite(eR) && std::isfinite(eL) && std::isfinite(eB);
    Attitude a{level, level};
    if (geometry.isMotorcycle)
        a.bank = std::isfinite(lean.sin) && std::isfinite(lean.cos) ? SinCos{-lean.sin, lean.cos} : level;
    else if (known)
        a.bank = directionOf(eR - eL, 2.0 * geometry.frontAxlePos.x);
    // The full axle distance, also when four-wheel steering halves the
    // wheelbase used for turning.
    if (known)
        a.pitch = directionOf((eR + eL) / 2.0 - eB, geometry.frontAxlePos.z - geometry.rearAxlePos.z);
    return a;
}

DrivingResult drivingStep(const DrivingInput& in, ElevationQuery elevation, void* context, StepMemo& memo) {
    // Starts from the host's pose, so a vehicle that neither moves nor steers keeps its place and
    // heading; write is set whenever it moves or steers.
    DrivingResult out{in.lng, in.lat, in.heading, 0.0, in.heightFromGround, VECTOR3{}, in.moving || in.steering};

    // 1. Heading.
    if (in.steering && in.moving) {
        const double delta = in.steeringPosition * 2.0 * in.geometry.maxSteeringAngle; // rad
        // The tangent is worked out afresh only when the angle's bits change, so held steering
        // costs no tan call.
        if (!memo.steerKnown || !sameBits(delta, memo.steer)) {
            memo.steerKnown = true;
            memo.steer = delta;
            memo.steerTangent = std::tan(delta);
        }
        out.turn = headingChangeOfTangent(memo.steerTangent, in.speed, in.dt, in.wheelbase,
                                          in.geometry.isMotorcycle, in.gravity);
        out.heading = wrapHeading(out.heading + out.turn);
    }
    // Worked out once and used both for the move and for the three terrain samples.
    const SinCos heading = sinCos(out.heading);

    // 2. Position.
    if (in.moving) {
        // out.lat is still the latitude before the move; when the host hands back the latitude
        // this step ended with, the memo already holds it from the call below.
        const double cosLat = carriedSinCos(memo.lat, out.lat).cos;
        // x is 0 and z is the distance, so the move runs straight along the heading, backwards
        // when speed is negative.
        const SurfacePoint p = surfaceOffset(out.lng, out.lat, heading, surfaceScale(cosLat, in.metresPerDegree),
                                             0.0, in.dt * in.speed);
        out.lng = p.lng;
        out.lat = p.lat;
    }

    // 3. Terrain under the front wheels and the middle of the rear axle.
    const SinCos lat = carriedSinCos(memo.lat, out.lat);
    const VECTOR3 front = in.geometry.frontAxlePos; // m
    // Front right, front left (x mirrored) and the middle of the rear axle, as (x, z) in the
    // vessel frame.
    const double samplesAt[3][2] = {{front.x, front.z}, {-front.x, front.z}, {0.0, in.geometry.rearAxlePos.z}};
    const SurfaceScale scale = surfaceScale(lat.cos, in.metresPerDegree);
    double e[3]; // m: front right, front left, rear
    for (int i = 0; i < 3; ++i) {
        const SurfacePoint p = surfaceOffset(out.lng, out.lat, heading, scale, samplesAt[i][0], samplesAt[i][1]);
        // A height that is not finite is passed on as it is; groundAttitude then treats that
        // ground as level.
        e[i] = elevation(context, p.lng, p.lat);
    }
    // Only a motorcycle needs the lean; a car passes level, which groundAttitude does not read for
    // it.
    const SinCos lean = in.geometry.isMotorcycle ? sinCos(2.0 * in.steeringPosition * in.geometry.maxSteeringAngle)
                                                 : SinCos{0.0, 1.0};
    const Attitude attitude = groundAttitude(e[0], e[1], e[2], lean, in.geometry);

    // 4. Orientation and height.
    if (out.write) {
        out.arot = orientationAngles(
            vesselRotation(carriedSinCos(memo.lng, out.lng), lat, heading, attitude.pitch, attitude.bank));
        if (in.geometry.isMotorcycle)
            out.height = lean.cos * in.heightFromGround;
    }
    return out;
}

} // namespace roverkin
