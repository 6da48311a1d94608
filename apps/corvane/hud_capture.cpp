#include "hud_capture.h"

#include "host/hud/hud.h"
#include "host/simulation.h"

bool captureHud(host::Simulation& sim, const std::string& path, std::string* error) {
    host::Vessel* focus = sim.focus();
    if (!focus || !focus->object) {
        *error = "no vessel has the focus";
        return false;
    }
    const int w = static_cast<int>(sim.settings().viewportWidth),
              h = static_cast<int>(sim.settings().viewportHeight);
    host::RecordingSketchpad pad;
    sim.drawHud(pad);
    return host::renderPng(pad.ops(), w, h, path, error, std::nullopt);
}
