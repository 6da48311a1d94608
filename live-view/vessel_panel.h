// The live window's panel (Dear ImGui): the run's clock and controls, and
// every vessel with its state, animations, thrusters and lights.
#pragma once

#include <string>

namespace host {
class Simulation;
}

namespace liveview {

// What the panel shows about the view itself.
struct ViewStatus {
    bool paused = false;
    double warp = 1.0;          // time acceleration
    const char* camera = "";    // camera mode's name
    double framesPerSecond = 0; // drawings per real second, lately
    double drawMs = 0;          // ms of real time per drawing (scene and panel), lately
    double simulationMs = 0;    // ms of real time per simulation frame, lately
    bool behind = false;        // the simulation cannot keep up with real time
    std::string lastPicture;    // the last picture written, if any
};

// Draws the panel inside the current ImGui frame.
void drawVesselPanel(const host::Simulation& sim, const ViewStatus& status);

// Draws the open input box, if any, and types what is entered into it.
// Escape closes the box without an answer (the window's Escape does that).
void drawInputBox(host::Simulation& sim, std::string& typing);

} // namespace liveview
