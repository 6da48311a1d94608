#include "host/surface_state.h"

#include <cmath>
#include <initializer_list>

#include "host/frames.h"

namespace host {

bool isFinitePlace(const VESSELSTATUS2& s) {
    for (double x : {s.surf_lng, s.surf_lat, s.surf_hdg, s.surf_hgt})
        if (!std::isfinite(x))
            return false;
    return true;
}

bool isFiniteState(const VESSELSTATUS2& s) {
    return isFinitePlace(s) && std::isfinite(s.arot.x) && std::isfinite(s.arot.y) && std::isfinite(s.arot.z);
}

void keepOnTheBody(VESSELSTATUS2& s) {
    const double pi = M_PI, halfPi = M_PI / 2, twoPi = 2 * M_PI;
    if (std::fabs(s.surf_lat) > halfPi) {
        double lat = std::remainder(s.surf_lat, twoPi); // -pi..pi
        if (std::fabs(lat) > halfPi) {
            lat = (lat > 0 ? pi : -pi) - lat;
            s.surf_lng += pi;
            s.surf_hdg = std::fmod(s.surf_hdg, twoPi) + pi;
        }
        s.surf_lat = lat;
    }
    if (std::fabs(s.surf_lng) > pi)
        s.surf_lng = std::remainder(s.surf_lng, twoPi);
    if (s.surf_hdg < 0 || s.surf_hdg >= twoPi) {
        double hdg = std::fmod(s.surf_hdg, twoPi); // -2pi..2pi, exact
        if (hdg < 0)
            hdg += twoPi;
        // A heading a hair below 0 rounds up to a whole turn, which is 0.
        s.surf_hdg = hdg < twoPi ? hdg : 0.0;
    }
    for (double* a : {&s.arot.x, &s.arot.y, &s.arot.z})
        if (std::fabs(*a) > twoPi)
            *a = std::remainder(*a, twoPi);
}

bool settleState(VESSELSTATUS2& kept, const VESSELSTATUS2& next, Attitude attitude) {
    // Checked where it is, then copied once and settled in place; a level
    // vessel's own orientation angles do not count.
    const bool level = attitude == Attitude::Level;
    if (!(level ? isFinitePlace(next) : isFiniteState(next)))
        return false;
    kept = next;
    if (level)
        kept.arot = VECTOR3{0, 0, 0}; // replaced below
    keepOnTheBody(kept);
    if (level)
        kept.arot = levelAttitude(kept.surf_lng, kept.surf_lat, kept.surf_hdg);
    return true;
}

} // namespace host
