#include "host/world.h"

#include <algorithm>
#include <cmath>

namespace host {

Mat3 Body::rotation(double t) const {
    // At local noon a meridian faces the sun, which lies along -x from the
    // body's centre: longitude 0 is at global longitude 180 degrees at
    // noon, and turns 15 degrees an hour from there.
    double theta0 = M_PI + (localTime - 12.0) * M_PI / 12.0;
    double theta = theta0 + 2 * M_PI * t / rotationPeriod;
    return rotY(-theta); // eastwards: a point's global longitude grows by theta
}

VECTOR3 Body::bodyPosition(const VESSELSTATUS2& s) const {
    double r = radius + elevation(s.surf_lng, s.surf_lat) + s.surf_hgt;
    return scale(surfaceDirection(s.surf_lng, s.surf_lat), r);
}

double Body::surfaceDistance(double lng0, double lat0, double lng1, double lat1) const {
    // Haversine: the central angle stays exact for steps of millimetres,
    // where the arc cosine of a dot product rounds to zero.
    double a = std::sin((lat1 - lat0) / 2), b = std::sin((lng1 - lng0) / 2);
    double h = a * a + std::cos(lat0) * std::cos(lat1) * b * b;
    double angle = 2 * std::asin(std::sqrt(std::min(1.0, h)));
    double ground0 = elevation(lng0, lat0), ground1 = elevation(lng1, lat1);
    double across = angle * (radius + 0.5 * (ground0 + ground1));
    return std::hypot(across, ground1 - ground0);
}

VECTOR3 Body::globalPosition(const VESSELSTATUS2& s, double t) const {
    return add(VECTOR3{bodyDistance, 0, 0}, apply(rotation(t), bodyPosition(s)));
}

Mat3 Body::globalOrientation(const VESSELSTATUS2& s, double t) const {
    return mul(rotation(t), attitudeMatrix(s.arot));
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
