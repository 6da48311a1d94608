/*
 * Has the focus vessel draw its head-up display into a recording pad when its object is version 2
 * or later.
 */
#include "host/hud/focus_hud.h"

#include "corvane/vessel.h"
#include "host/simulation.h"

namespace host {

bool recordFocusHud(Simulation& sim, int width, int height, RecordingSketchpad& pad) {
    Vessel* focus = sim.focus();
    if (!focus || !focus->object)
        return false;
    if (focus->object->Version() >= 2) {
        // For an 800 x 600 surface: centre (400, 300), then 15.0 and 10 (the second by integer
        // division).
        HUDPAINTSPEC spec{width, height, width / 2, height / 2, height / 40.0, height / 60};
        sim.acting = focus;
        static_cast<VESSEL3*>(focus->object)->clbkDrawHUD(1, &spec, &pad);
        sim.acting = nullptr;
    }
    return true;
}

} // namespace host
