#include "host/world.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The body's turn by an angle: every position query of a frame asks for
// the same one.
LastMemo<1, Mat3> turnMemo;

// A status record's body position (m) along its surface direction `up`.
VECTOR3 positionAlong(const Body& b, const VECTOR3& up, const VESSELSTATUS2& s) {
    double r = b.radius + b.elevation(s.surf_lng, s.surf_lat) + s.surf_hgt;
    return scale(up, r);
}

} // namespace

Mat3 Body::rotation(double t) const {
    // At local noon a meridian faces the sun, which lies along -x from the
    // body's centre: longitude 0 is at global longitude 180 degrees at
    // noon, and turns 15 degrees an hour from there.
    double theta0 = M_PI + (localTime - 12.0) * M_PI / 12.0;
    double theta = theta0 + 2 * M_PI * t / rotationPeriod;
    // Eastwards: a point's global longitude grows by theta.
    return turnMemo.get(MemoKey<1>({-theta}), [theta] { return rotY(-theta); });
}

VECTOR3 Body::bodyPosition(const VESSELSTATUS2& s) const {
    return positionAlong(*this, surfaceDirection(s.surf_lng, s.surf_lat), s);
}

VECTOR3 Body::bodyPosition(Vessel& v) const {
    const VESSELSTATUS2& s = v.status;
    const VECTOR3& up = v.frames.up.get(MemoKey<2>({s.surf_lng, s.surf_lat}),
                                        [&s] { return surfaceDirection(s.surf_lng, s.surf_lat); });
    return positionAlong(*this, up, s);
}

namespace {

// Below this angle (rad) the sine and arc sine are their series'
// first three terms: what is left out is under 1e-24 of the angle.
constexpr double kSmallAngle = 1e-4;

double sineOf(double x) {
    if (!(std::fabs(x) < kSmallAngle))
        return std::sin(x);
    const double x2 = x * x;
    return x + x * x2 * (-1.0 / 6.0 + x2 / 120.0);
}

double arcSineOf(double y) {
    if (!(std::fabs(y) < kSmallAngle))
        return std::asin(y);
    const double y2 = y * y;
    return y + y * y2 * (1.0 / 6.0 + y2 * (3.0 / 40.0));
}

} // namespace

Body::SurfacePoint Body::surfacePoint(double lng, double lat) const {
    return SurfacePoint{lng, lat, elevation(lng, lat), std::cos(lat)};
}

double Body::surfaceDistance(double lng0, double lat0, double lng1, double lat1) const {
    return surfaceDistance(surfacePoint(lng0, lat0), surfacePoint(lng1, lat1));
}

double Body::surfaceDistance(const SurfacePoint& p0, const SurfacePoint& p1) const {
    // Haversine: the central angle stays exact for steps of millimetres,
    // where the arc cosine of a dot product rounds to zero.
    // A frame's step is well below a ten-thousandth of a radian: the
    // series then give the library's values to its last bit or two.
    double a = sineOf((p1.lat - p0.lat) / 2), b = sineOf((p1.lng - p0.lng) / 2);
    double h = a * a + p0.cosLat * p1.cosLat * b * b;
    double angle = 2 * arcSineOf(std::sqrt(std::min(1.0, h)));
    double across = angle * (radius + 0.5 * (p0.ground + p1.ground));
    // On level ground hypot(across, 0) is exactly |across|.
    double rise = p1.ground - p0.ground;
    return rise == 0 && std::isfinite(across) ? std::fabs(across) : std::hypot(across, rise);
}

VECTOR3 Body::globalPosition(Vessel& v, double t) const {
    return add(VECTOR3{bodyDistance, 0, 0}, apply(rotation(t), bodyPosition(v)));
}

Mat3 Body::globalOrientation(Vessel& v, double t) const {
    const VECTOR3& arot = v.status.arot;
    return mul(rotation(t), v.frames.attitude.get(MemoKey<3>({arot.x, arot.y, arot.z}),
                                                  [&arot] { return attitudeMatrix(arot); }));
}

std::vector<Attachment*> Vessel::attachmentsOf(bool toParent) const {
    std::vector<Attachment*> out;
    for (const auto& a : attachments)
        if (a->toParent == toParent)
            out.push_back(a.get());
    return out;
}

double componentProgress(const AnimationComponent& c, double state) {
    const double span = c.state1 - c.state0;
    if (span == 0)
        return state >= c.state0 ? 1.0 : 0.0;
    return std::clamp((state - c.state0) / span, 0.0, 1.0);
}

double componentAngle(const AnimationComponent& c, double state, double initialState) {
    if (!c.transform || c.transform->type != MGROUP_TRANSFORM::ROTATE)
        return 0.0;
    return static_cast<const MGROUP_ROTATE*>(c.transform)->angle *
           (componentProgress(c, state) - componentProgress(c, initialState));
}

} // namespace host
