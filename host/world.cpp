#include "host/world.h"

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

} // namespace host
