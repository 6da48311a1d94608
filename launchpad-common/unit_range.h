// The state range of every launch-pad animation, 0..1.
#pragma once

namespace launchpad {

// A value brought into 0..1: values inside are kept exactly, values beyond
// go to the nearer end.
inline double clampToUnit(double v) {
    if (v < 0.0)
        return 0.0;
    if (v > 1.0)
        return 1.0;
    return v;
}

} // namespace launchpad
