// Fixed simulation frames paced by the real clock: the live window runs as
// many frames of the host's frame length as real time has gone by, so that
// simulation time keeps pace with real time times the time acceleration.
#pragma once

namespace liveview {

class FramePacer {
public:
    // frameSeconds: real time of one simulation frame (the host's frame
    // length before time acceleration), s. maxFramesPerDraw: the most frames
    // run between two drawings; when the simulation cannot keep up, the rest
    // of the real time is let go and the view runs slower than real time
    // rather than falling ever further behind.
    FramePacer(double frameSeconds, int maxFramesPerDraw);

    // Real time gone by since the last call (s); returns the number of
    // frames to run now.
    int framesDue(double realSeconds);
    // Real time let go because the simulation could not keep up, s.
    double secondsDropped() const { return dropped; }

private:
    double frameSeconds;
    int maxFrames;
    double owed = 0;    // s of real time not yet run
    double dropped = 0; // s
};

} // namespace liveview
