// What every fuzz target shares: an installation tree made once per process
// (the examples' configurations and meshes, plus room for the fuzzed files),
// the module libraries kept loaded, and a simulation run of a few frames
// with a save that must load again.
//
// A finding is anything but the host's own error for bad input
// (host::Error): a sanitizer report, a crash, another exception, or a saved
// scenario the host cannot read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/key_script.h"
#include "host/simulation.h"

namespace fuzz {

// The installation tree: Config/ (the examples' classes), Meshes/ (the
// examples' meshes), Scenarios/. Made on first use.
const std::string& root();
// Writes root()/relativePath.
void writeFile(const std::string& relativePath, const std::string& text);
// The simulation options every target uses: the tree above, no log file.
host::Options options();

// The input as text (embedded NUL bytes kept).
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
// The input's lines (without line ends; a trailing '\r' dropped), with
// NUL bytes cut off each line as a C string would be.
std::vector<std::string> lines(const std::string& text);

// Runs `body`; the host's error for bad input is an expected outcome, any
// other exception is a finding (the process aborts with its message).
void expectHostErrorsOnly(const std::function<void()>& body);

// The focus vessel draws its head-up display on a recording sketchpad.
void drawHud(host::Simulation& sim);
// Saves the running simulation and loads the saved text into a fresh
// simulation: a save the host cannot read back is a finding. Destroys `sim`
// first (one simulation at a time).
void saveAndReload(std::unique_ptr<host::Simulation>& sim);

// Aborts with a message: a finding of a target's own check.
[[noreturn]] void finding(const std::string& what);

} // namespace fuzz

namespace fuzz {

// A scenario with one vessel of every example class, near one another.
const char* const kBaseScenario = R"(BODY Earth 6371000 5.972e24
TERRAIN hills 3 200 0 0
LOCALTIME 19
VESSEL Car RoverkinCar
  POS 0 0
  HEADING 0
END
VESSEL Trailer1 Trailer
  POS 0 -0.00004
  HEADING 0
END
VESSEL Cam Watchpod
  POS 0.0003 0.0003
  TARGET Car
END
VESSEL Tower ZellarinOmbilic
  POS 0.001 0
END
VESSEL Gantry ZellarinPortique
  POS -0.001 0
END
VESSEL Rocket Rocket
  POS 0.001 0.0001
END
VESSEL Crate1 Crate
  POS 0.0002 0
END
)";

// Keys that each module answers, spread over half a second of frames.
const char* const kBaseKeys = R"(0 press Ctrl+G
0 hold Numpad8
0.05 press Ctrl+L
0.05 press Up
0.1 hold Numpad4
0.15 press Down
0.15 press Ctrl+R
0.2 type Car
0.2 release Numpad4
0.2 hold Ctrl+Numpad6
0.25 press O
0.25 press Right
0.3 press L
0.3 hold Up
0.35 release Up
0.35 hold Numpad2
0.4 press Left
0.4 release Numpad8
0.45 press Ctrl+G
0.45 hold Down
)";

// Runs `frames` frames, applying `keys` (may be null) at each.
void runFrames(host::Simulation& sim, int frames, host::KeyScript* keys);

} // namespace fuzz
