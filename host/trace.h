// The trace of a run (`corvane run --trace FILE`): JSON Lines with the
// state of every vessel every N frames, the camera, the status line
// whenever it changes, and the names of the vessels' parts at the start. See docs/formats.md.
#pragma once

#include <cstdio>
#include <string>

namespace host {

class Simulation;
struct Labels;

class TraceWriter {
public:
    // Writes to `file` (not owned) every `every` frames (at least 1).
    TraceWriter(FILE* file, int every) : out(file), every(every < 1 ? 1 : every) {}
    // The body (its name and radius) and the names of the vessels' parts,
    // one record per vessel that has any;
    // called once before the first frame.
    void names(const Simulation& sim, const Labels& labels);
    // Called after every frame (and once before the first, with frame 0).
    void frame(const Simulation& sim, long frameIndex);

private:
    FILE* out;
    int every;
    std::string lastStatus;
    std::string line; // reused for each record
};

} // namespace host
