// The live window: a running simulation drawn in real time in an SDL2
// window, driven from the keyboard, with its panel. See docs/view.md.
#pragma once

#include <functional>
#include <string>

#include "view/view_camera.h"

namespace host {
class Simulation;
class KeyScript;
} // namespace host

namespace liveview {

struct WindowSettings {
    int width = 1024, height = 768; // pixels
    view::CameraMode camera = view::CameraMode::Orbit;
    bool panel = true;             // the panel shown at the start
    double endTime = -1;           // s of simulation time after which the window closes; < 0: never
    std::string picturesDir = "."; // where F8 and the key script's pictures go
    std::string title = "corvane view";
    // Paints the focus vessel's head-up display into a PNG file, for the key
    // script's `picture` action (as `corvane run` does); null: not possible.
    std::function<bool(host::Simulation&, const std::string& path, std::string* error)> hudPicture;
};

// The camera of a name ("cockpit", "orbit", "ground"), else `otherwise`.
view::CameraMode cameraNamed(const std::string& name, view::CameraMode otherwise);

// What the window measured, for the speed report.
struct WindowReport {
    long draws = 0;                  // pictures drawn
    long frames = 0;                 // simulation frames run
    double realSeconds = 0;          // s of real time from the first drawing to the last
    double drawSeconds = 0;          // s of real time spent drawing (scene, head-up display, panel, pictures)
    double simulationSeconds = 0;    // s of real time spent in simulation frames (the frames alone)
    double drawCpuSeconds = 0;       // s of processor time (every thread of the process) spent drawing
    double simulationCpuSeconds = 0; // s of processor time spent in simulation frames
    double droppedSeconds = 0;       // s of real time let go while the simulation could not keep up
};

// Opens the window and runs the simulation in it until the window is
// closed (or endTime). The key script, when given, acts as in a run. Throws
// host::Error when there is no display or no OpenGL 3.3 core context.
WindowReport runWindow(host::Simulation& sim, host::KeyScript* keys, const WindowSettings& settings);

} // namespace liveview
