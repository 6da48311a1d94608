// Journal recording inside the host's operations.
#pragma once

#include "host/journal.h"
#include "host/simulation.h"

// Records an operation on `vessel` (a host::Vessel*, may be null) with the
// arguments built by `args` (a JsonArgs expression), only while recording.
#define CV_RECORD(vessel, op, args)                                                                               \
    do {                                                                                                          \
        host::Simulation* sim_ = host::Simulation::current();                                                     \
        if (sim_ && sim_->recording())                                                                            \
            sim_->record(vessel, op, (args).text());                                                              \
    } while (0)
