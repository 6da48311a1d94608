// Small helpers shared by the launch-pad modules.
#pragma once

#include "corvane.h"
#include "units_and_keys.h"

namespace launchpad {

// Whether a key is held in a key state array (null: no key is held).
inline bool held(const char* kstate, unsigned key) {
    return frame::keyHeld(kstate, static_cast<int>(key));
}

// A value brought into 0..1, the state range of every launch-pad animation:
// values inside are kept exactly, values beyond go to the nearer end.
inline double clampToUnit(double v) {
    if (v < 0.0)
        return 0.0;
    if (v > 1.0)
        return 1.0;
    return v;
}

} // namespace launchpad
