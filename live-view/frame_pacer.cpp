#include "live-view/frame_pacer.h"

#include <cmath>

namespace liveview {

FramePacer::FramePacer(double frameSeconds, int maxFramesPerDraw)
    : frameSeconds(frameSeconds), maxFrames(maxFramesPerDraw) {}

int FramePacer::framesDue(double realSeconds) {
    if (realSeconds > 0)
        owed += realSeconds;
    // A frame is due once its whole length has gone by (less a rounding
    // allowance, so that a 50 Hz frame on a 50 Hz clock is not skipped).
    int due = static_cast<int>(std::floor(owed / frameSeconds + 1e-6));
    if (due > maxFrames) {
        dropped += (due - maxFrames) * frameSeconds;
        owed -= (due - maxFrames) * frameSeconds;
        due = maxFrames;
    }
    owed -= due * frameSeconds;
    if (owed < 0)
        owed = 0;
    return due;
}

} // namespace liveview
