#include "host/frames.h"

#include <cmath>

namespace host {

namespace {

Mat3 computeRotY(double b) {
    double c = std::cos(b), s = std::sin(b);
    return Mat3{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

} // namespace

Mat3 rotX(double a) {
    double c = std::cos(a), s = std::sin(a);
    return Mat3{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Mat3 rotY(double b) {
    static Memo<1, Mat3> memo;
    return memo.get(MemoKey<1>({b}), [b] { return computeRotY(b); });
}

Mat3 rotZ(double g) {
    double c = std::cos(g), s = std::sin(g);
    return Mat3{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

Mat3 transpose(const Mat3& a) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

VECTOR3 apply(const Mat3& a, const VECTOR3& v) {
    return VECTOR3{a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
                   a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
                   a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

VECTOR3 add(const VECTOR3& a, const VECTOR3& b) {
    return VECTOR3{a.x + b.x, a.y + b.y, a.z + b.z};
}
VECTOR3 sub(const VECTOR3& a, const VECTOR3& b) {
    return VECTOR3{a.x - b.x, a.y - b.y, a.z - b.z};
}
VECTOR3 scale(const VECTOR3& a, double s) {
    return VECTOR3{a.x * s, a.y * s, a.z * s};
}
double length(const VECTOR3& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Mat3 attitudeMatrix(const VECTOR3& arot) {
    static Memo<3, Mat3> memo;
    return memo.get(MemoKey<3>({arot.x, arot.y, arot.z}),
                    [&arot] { return mul(mul(rotX(-arot.x), computeRotY(-arot.y)), rotZ(-arot.z)); });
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
    static Memo<2, VECTOR3> memo;
    return memo.get(MemoKey<2>({lng, lat}), [lng, lat] {
        return VECTOR3{std::cos(lat) * std::cos(lng), std::sin(lat), std::cos(lat) * std::sin(lng)};
    });
}

} // namespace host
