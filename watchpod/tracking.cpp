#include "tracking.h"

#include <algorithm>
#include <cmath>

#include "trigonometry.h"

namespace watchpod {

double apertureFor(double frameSize, double distance) {
    double aperture = 2.0 * frame::arcTangent2(frameSize, distance); // rad
    return aperture <= kMinAperture ? kMinAperture : aperture;
}

double length(const VECTOR3& v) {
    // Scaled by the largest component first, so that no square overflows
    // or underflows; within a few units of the last place of the exact
    // length.
    const double scale = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (!(scale > 0.0) || !std::isfinite(scale))
        return std::hypot(std::hypot(v.x, v.z), v.y); // 0, inf and NaN as hypot gives them
    const double x = v.x / scale, y = v.y / scale, z = v.z / scale;
    return scale * std::sqrt(x * x + y * y + z * z);
}

ViewAngles viewAngles(const VECTOR3& local) {
    ViewAngles angles{0.0, 0.0};
    // -x, so the sign of a zero x carries through: straight ahead at
    // x = +0 gives -0, straight behind gives -pi (+0 and +pi at x = -0).
    angles.polar = frame::arcTangent2(-local.x, local.z);
    double n = length(local); // m
    if (n > 0.0) {
        // asin of the height over the distance, positive up. Rounding may
        // put the ratio a hair outside [-1, 1] for a target straight above
        // or below, hence the clamp; a target in the horizontal plane
        // (y = 0) gives exactly 0.
        angles.elevation = frame::arcSine(std::clamp(local.y / n, -1.0, 1.0));
    }
    return angles;
}

} // namespace watchpod
