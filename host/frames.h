// Geometry of the stand-in host's world: rotations, the orientation-angle
// convention of vessel status records, and the global frame.
//
// Body frame: fixed to the body, origin at its centre, y along the north
// pole; the surface point at longitude lng, latitude lat lies in the
// direction (cos lat cos lng, sin lat, cos lat sin lng).
//
// Vessel frame: x right, y up, z forward. The orientation angles (a, b, c)
// of a status record stand for the vessel-to-body rotation
// Rx(-a) · Ry(-b) · Rz(-c).
//
// Global frame: the sun at the origin; the body's centre at
// (bodyDistance, 0, 0); the body turns eastwards about its y axis, so a body
// point p is at centre + Ry(-theta(t)) · p. See docs/host.md.
#pragma once

#include <cstdint>
#include <cstring>

#include "corvane/types.h"

namespace host {

// A 3 x 3 matrix, row by row.
struct Mat3 {
    double m[3][3];
};

Mat3 rotX(double a); // rows (1,0,0), (0,cos,-sin), (0,sin,cos)
Mat3 rotY(double b); // rows (cos,0,sin), (0,1,0), (-sin,0,cos)
Mat3 rotZ(double c); // rows (cos,-sin,0), (sin,cos,0), (0,0,1)

// The products and sums below are inline: the position queries use them
// several times each. Their results do not depend on where they are
// inlined, as the host is built without contracted (fused) multiply-adds.
inline Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

inline Mat3 transpose(const Mat3& a) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

inline VECTOR3 apply(const Mat3& a, const VECTOR3& v) {
    return VECTOR3{a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
                   a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
                   a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

inline VECTOR3 add(const VECTOR3& a, const VECTOR3& b) {
    return VECTOR3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline VECTOR3 sub(const VECTOR3& a, const VECTOR3& b) {
    return VECTOR3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline VECTOR3 scale(const VECTOR3& a, double s) {
    return VECTOR3{a.x * s, a.y * s, a.z * s};
}
double length(const VECTOR3& a);

// The vessel-to-body rotation of orientation angles (rad).
Mat3 attitudeMatrix(const VECTOR3& arot);
// The orientation angles of a vessel-to-body rotation (inverse of the above).
VECTOR3 attitudeAngles(const Mat3& r);
// Orientation angles of a vessel standing level at a surface point and
// facing `heading` (rad from north towards east).
VECTOR3 levelAttitude(double lng, double lat, double heading);
// Unit direction of a surface point in the body frame (rad).
VECTOR3 surfaceDirection(double lng, double lat);

// Memos of the frame transforms. In one frame the host works out the same
// transforms again and again (the body's turn for every position asked, a
// vessel's surface direction and attitude for each of its position and
// frame queries), and most vessels stand still from frame to frame. A
// LastMemo keeps the last answer (the body's turn, each vessel's own
// transforms in Vessel::frames) for exactly the bits of its arguments, so
// a hit returns what the computation gives and results never change. The
// host steps its simulation on one thread.
template <int N> struct MemoKey {
    std::uint64_t bits[N]; // of the arguments, as doubles
    explicit MemoKey(const double (&v)[N]) {
        for (int i = 0; i < N; ++i)
            std::memcpy(&bits[i], &v[i], sizeof bits[i]);
    }
    MemoKey() = default;
    bool operator==(const MemoKey& o) const {
        for (int i = 0; i < N; ++i)
            if (bits[i] != o.bits[i])
                return false;
        return true;
    }
};

// A memo of one entry, for a pure function asked again and again for the
// same arguments: a hit costs a comparison of the arguments' bits. The
// value returned stays until the next call.
template <int N, class Value> class LastMemo {
public:
    template <class Compute> const Value& get(const MemoKey<N>& key, Compute compute) {
        if (!known || !(last == key)) {
            last = key;
            value = compute();
            known = true;
        }
        return value;
    }

private:
    MemoKey<N> last{};
    Value value{};
    bool known = false;
};

// Distance of the body's centre from the sun, m.
constexpr double bodyDistance = 1.495978707e11;

} // namespace host
