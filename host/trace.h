// The trace of a run (`corvane run --trace FILE`): JSON Lines with the
// state of every vessel every N frames, the camera, and the status line
// whenever it changes. See docs/formats.md.
#pragma once

#include <cstdio>
#include <string>

namespace host {

class Simulation;

class TraceWriter {
public:
    // Writes to `file` (not owned) every `every` frames (at least 1).
    TraceWriter(FILE* file, int every) : out(file), every(every < 1 ? 1 : every) {}
    // Called after every frame (and once before the first, with frame 0).
    void frame(const Simulation& sim, long frameIndex);

private:
    FILE* out;
    int every;
    std::string lastStatus;
    std::string line; // reused for each record
};

} // namespace host
