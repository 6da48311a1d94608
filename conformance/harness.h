// What the checks share: a stand-in host over the target's tree, vessels
// placed on a pad, the example scenarios that use the class, and a look
// over a vessel's world state for values that are not finite.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conformance/check.h"
#include "host/simulation.h"

namespace conformance {

// Where the checks place their vessels: degrees east and north.
constexpr double kPadLongitude = -80.6041, kPadLatitude = 28.6083;

// A simulation over the target's tree: frames of 0.02 s, the log kept in
// memory only, a viewport of the given size (pixels).
std::unique_ptr<host::Simulation> openSimulation(const Target& target, DWORD viewportWidth = 1024,
                                                 DWORD viewportHeight = 768);

// Creates a vessel of the target's class at a surface point (degrees, the
// heading from north towards east), through the whole creation sequence.
host::Vessel& place(host::Simulation& sim, const Target& target, const std::string& name, double longitude,
                    double latitude, double heading);

// The first quantity of a vessel's world state that is NaN or infinite,
// described ("status.surf_lng is nan"), or "" when every one is finite.
std::string nonFiniteState(const host::Vessel& v);
// The same over every vessel of the simulation.
std::string nonFiniteWorld(const host::Simulation& sim);

// Watches a simulation for NaN and infinity: in the numbers of the host
// calls the modules make (through the journal, which it turns on and
// empties at each look) and in the world state.
class FiniteWatch {
public:
    explicit FiniteWatch(host::Simulation& sim);
    // After a frame (or any callback): what was not finite, and when, or ""
    // while all is finite.
    std::string look();

private:
    host::Simulation& sim;
    long seen;
};

// An example scenario of the tree that has a vessel of the class, and the
// key script beside it ("" when it has none).
struct Example {
    std::string scenario, keys;
};
std::vector<Example> examplesOf(const Target& target);

// Loads an example into a fresh simulation and runs it for `seconds`, its
// key script applied; `each` is called after every frame and may stop the
// run by returning false. Host errors are thrown as host::Error.
void runExample(host::Simulation& sim, const Example& example, double seconds,
                const std::function<bool()>& each = nullptr);

// A tour of the keyboard for a vessel, which gets the focus: every key
// event (scan codes 0 to 255, down then up) with no modifier, then with
// Shift, Ctrl and Alt held, each given to its clbkConsumeBufferedKey and
// followed by a frame; then every key held in the direct key state for a
// frame. `after` is told each buffered event and whether the vessel
// consumed it (consumed is -1 for a direct key), and may end the tour by
// returning false. The tour ends when the vessel is gone. An input box the
// vessel opens is answered with empty text.
struct KeyEvent {
    int key;
    int modifier; // scan code of the modifier held, 0 for none
    bool down;
    int consumed;
};
void keyTour(host::Simulation& sim, host::Vessel& v, const std::function<bool(const KeyEvent&)>& after);
// "Ctrl+0x22 down", for reports.
std::string describe(const KeyEvent& e);

// The vessels of the simulation that are of the target's class.
std::vector<host::Vessel*> vesselsOf(const host::Simulation& sim, const Target& target);

// What a check is doing at the moment ("clbkFocusChanged", "a frame of
// demo.scn at 2.04 s"), for the report of a crash: kept in a fixed buffer,
// so that a signal handler may read it.
void setStep(const std::string& what);
const char* currentStep();

// The message of the exception being handled, for a report.
std::string currentException();

// The file name of a path, for short reports.
std::string fileName(const std::string& path);

} // namespace conformance
