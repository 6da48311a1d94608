// What stands behind the FILEHANDLE values the host hands to modules.
#pragma once

#include <string>
#include <vector>

#include "host/config_file.h"
#include "host/simulation.h"

namespace host {

// A vessel's scenario block being read by clbkLoadStateEx.
struct ScenarioReading {
    const VesselSpec* spec = nullptr;
    Vessel* vessel = nullptr;
    size_t next = 0;            // index of the next line to hand out
    std::vector<char> buffer;   // the line last handed out, NUL-terminated
    bool attitudeGiven = false; // an AROT item was read
    // "file:line: " of the line last handed out.
    std::string where() const;
};

// A vessel's scenario block being written by clbkSaveState.
struct ScenarioWriting {
    std::string* out = nullptr;
    Vessel* vessel = nullptr;
};

// A configuration file handed to clbkSetClassCaps.
struct ConfigReading {
    const ConfigFile* file = nullptr;
    Vessel* vessel = nullptr;
};

// The vessel behind a handle, or null when the handle is no live vessel.
inline Vessel* vesselOf(const void* handle) {
    Simulation* sim = Simulation::current();
    return sim && sim->isVessel(handle) ? static_cast<Vessel*>(const_cast<void*>(handle)) : nullptr;
}

} // namespace host
