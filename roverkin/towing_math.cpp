/*
 * Carries out the towing arithmetic declared in the header. Every length that is divided by goes
 * through usableTowLength, and every angle that is computed is kept finite and within range.
 */
#include "towing_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace roverkin {

bool isTowPointId(const char* id) {
    // Short-circuit evaluation stops at an empty id's terminator, so id[1] is never read past it.
    return id && id[0] == 'T' && id[1] == 'W';
}

double towLengthFromId(const char* id) {
    double length = 0.0; // m; stays 0 when the id carries no number
    // A failed match resets length, since sscanf may leave it unset.
    if (id && std::sscanf(id, "TW_%lf", &length) != 1)
        length = 0.0;
    return usableTowLength(length);
}

double usableTowLength(double length) {
    return std::isfinite(length) && length > 0.0 ? length : kDefaultTowLength;
}

double hitchAngle(const VECTOR3& direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.z) || direction.x == 0.0)
        return 0.0;
    // Clamping keeps acos defined for a direction slightly longer than unit length.
    const double back = std::min(1.0, std::max(-1.0, -direction.z)); // cosine of the angle
    // Example: the direction (1, 0, 0) gives acos(0), which is +pi/2, fully to the right.
    return std::acos(back) * (direction.x > 0.0 ? 1.0 : -1.0);
}

VECTOR3 hookDirection(double angle) {
    return VECTOR3{std::sin(angle), 0.0, -std::cos(angle)};
}

double swingHitch(double angle, double distance, double headingChange, double length, double maxAngle) {
    // Example: angle 0.1, distance 1, length 1, no turn: 0.1 - 0.0998, about 0.0002, so the hitch
    // nearly straightens.
    double swung = angle - (distance * std::sin(angle) / usableTowLength(length) - headingChange); // rad
    if (!std::isfinite(swung))
        swung = angle;
    if (swung > maxAngle)
        swung = maxAngle;
    else if (swung < -maxAngle)
        swung = -maxAngle;
    return swung;
}

} // namespace roverkin
