#include "host/frames.h"

#include <cmath>

namespace host {

Mat3 rotX(double a) {
    double c = std::cos(a), s = std::sin(a);
    return Mat3{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Mat3 rotY(double b) {
    double c = std::cos(b), s = std::sin(b);
    return Mat3{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Mat3 rotZ(double g) {
    double c = std::cos(g), s = std::sin(g);
    return Mat3{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

double length(const VECTOR3& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Mat3 attitudeMatrix(const VECTOR3& arot) {
    return mul(mul(rotX(-arot.x), rotY(-arot.y)), rotZ(-arot.z));
}

VECTOR3 attitudeAngles(const Mat3& r) {
    // r = Rx(-a) Ry(-b) Rz(-c): r[0][2] = -sin b... read back as the
    // vehicle computes them; the sine is clamped against rounding.
    double s = r.m[0][2] > 1 ? 1 : r.m[0][2] < -1 ? -1 : r.m[0][2];
    return VECTOR3{std::atan2(r.m[1][2], r.m[2][2]), -std::asin(s), std::atan2(r.m[0][1], r.m[0][0])};
}

VECTOR3 levelAttitude(double lng, double lat, double heading) {
    // Body-from-vessel: turn the vessel frame (z forward) so that z points
    // along the local horizon at the heading and y along the local vertical.
    const double halfPi = M_PI / 2;
    Mat3 r = mul(mul(mul(rotY(halfPi - lng), rotX(-lat)), rotZ(heading + M_PI)), rotX(halfPi));
    return attitudeAngles(r);
}

VECTOR3 surfaceDirection(double lng, double lat) {
    return VECTOR3{std::cos(lat) * std::cos(lng), std::sin(lat), std::cos(lat) * std::sin(lng)};
}

} // namespace host
