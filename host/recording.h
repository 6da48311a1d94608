// Journal recording inside the host's operations.
#pragma once

#include "host/journal.h"
#include "host/simulation.h"

namespace host {

// Whether the running simulation's journal records.
inline bool recordingNow() {
    const Simulation* sim = Simulation::current();
    return sim && sim->recording();
}

// Records an operation with the argument text that `args()` makes. Out of
// line and out of the way: the operation itself then only tests the
// journal's flag, and carries none of the strings it takes to build the
// arguments while the journal is off.
template <class Args>
[[gnu::noinline, gnu::cold]] void recordOperation(const Vessel* vessel, const char* op, const Args& args) {
    Simulation::current()->record(vessel, op, args());
}

} // namespace host

// Records an operation on `vessel` (a host::Vessel*, may be null) with the
// arguments built by `args` (a JsonArgs expression), only while recording;
// neither is evaluated otherwise. The values `args` names are captured by
// copy, so that the operation need not keep them in memory for it.
#define CV_RECORD(vessel, op, args)                                                                               \
    do {                                                                                                          \
        if (host::recordingNow())                                                                                 \
            host::recordOperation(vessel, op, [=] { return (args).text(); });                                     \
    } while (0)
