#include "hud_capture.h"

#include "corvane/vessel.h"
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
    if (focus->object->Version() >= 2) {
        HUDPAINTSPEC spec{w, h, w / 2, h / 2, h / 40.0, h / 60};
        sim.acting = focus;
        static_cast<VESSEL3*>(focus->object)->clbkDrawHUD(1, &spec, &pad);
        sim.acting = nullptr;
    }
    return host::renderPng(pad.ops(), w, h, path, error, std::nullopt);
}
