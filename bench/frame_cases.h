// The simulations the frame benchmarks step: each case builds a running
// simulation over the shipped installation tree (examples/) with the
// journal off and no log file, brings it to its steady state, and then
// advances it one frame at a time.
#pragma once

#include <memory>
#include <string>

#include "host/simulation.h"

namespace bench {

enum class Case {
    Bare,      // one crate: a host class without a module, doing nothing
    Car,       // one Roverkin car, throttle and right steering held
    Tower,     // one umbilical tower stepping (arms at rest, lamps and vent)
    Gantry,    // one service gantry, its tower travelling under Up or Down
    Camera,    // one Watchpod with the focus, tracking a crate 300 m away
    Cars,      // `count` Roverkin cars all driving in circles
    Scale,     // `count` cars driving, count/10 towers, count/10 gantries, 10 cameras
    Listeners, // `count` Roverkin cars that each listen to another vessel ("Listen_From"), made after them
};

struct CaseInfo {
    Case id;
    const char* name; // command-line name of frame_count
    const char* what; // one line for tables
};

// Every case, Bare first.
extern const CaseInfo kCases[];
extern const int kCaseCount;
// The case of that command-line name, or null.
const CaseInfo* findCase(const char* name);

// A running case.
struct Running {
    Case id = Case::Bare;
    int count = 1;    // cars of the Cars, Scale and Listeners cases
    std::string root; // Listeners: the installation tree made for the case, removed by stop()
    std::unique_ptr<host::Simulation> sim;
    host::Vessel* gantry = nullptr; // Gantry: the vessel whose tower is driven
    bool gantryUp = false;          // Gantry: Up held (else Down)
};

// Builds the case and runs it past its start-up (pedals fully pressed,
// steering at full lock, top speed reached). Throws host::Error.
void start(Running& run, Case id, int count = 1);
// One frame, plus the key changes that keep the case in motion (the
// gantry's tower turns round before it reaches an end of its travel).
void frame(Running& run);
// Destroys the simulation (every vessel, every module).
void stop(Running& run);

// Wall-clock time of one frame, ns: the median over `batches` batches of
// `frames` frames of an already started case.
double medianFrameNs(Running& run, int batches, int frames);

} // namespace bench
