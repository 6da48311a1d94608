// hud.viewport: everything the head-up display draws lies within the
// viewport it is given.
#include <algorithm>
#include <cstdio>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "corvane/vessel.h"
#include "host/hud/hud.h"

namespace conformance {

namespace {

// The viewports the display is drawn into, pixels.
struct Viewport {
    int w, h;
};
// Each viewport gets its own simulation, placement, key tour and example runs, so a display that
// strays only at the smaller size is still caught.
constexpr Viewport kViewports[] = {{1024, 768}, {640, 480}};

// The first drawing call of the vessel's display that leaves the
// simulation's viewport, described, or "".
std::string outside(host::Simulation& sim, host::Vessel& v, long& calls) {
    // Only an object of version 2 or later is treated as a VESSEL3 below; an older one yields no
    // finding.
    if (v.object->Version() < 2)
        return "";
    // The bounds come from the simulation's own settings, so the test is against the viewport the
    // display was actually given.
    const Viewport view{static_cast<int>(sim.settings().viewportWidth),
                        static_cast<int>(sim.settings().viewportHeight)};
    setStep("clbkDrawHUD of " + v.name);
    host::RecordingSketchpad pad;
    // For 1024x768 this gives 1024, 768, the centre 512, 384, then 768/40.0 = 19.2 and 768/60 = 12
    // by integer division.
    HUDPAINTSPEC spec{view.w, view.h, view.w / 2, view.h / 2, view.h / 40.0, view.h / 60};
    // acting names this vessel only for the length of the drawing call.
    sim.acting = &v;
    static_cast<VESSEL3*>(v.object)->clbkDrawHUD(1, &spec, &pad);
    sim.acting = nullptr;
    for (const host::Op& op : pad.ops()) {
        // Every recorded operation is counted, the offending one included, before it is judged.
        ++calls;
        // Pixels n = 0..w-1 are inside; a rectangle's right and bottom are
        // exclusive, so they may be w and h.
        bool inside = true;
        const char* what = "";
        switch (op.kind) {
        case host::OpKind::PutText:
            what = "PutText";
            // Text is judged by its anchor point alone; the extent of the string is not measured.
            inside = op.x0 >= 0 && op.x0 < view.w && op.y0 >= 0 && op.y0 < view.h;
            break;
        case host::OpKind::DrawLine:
            what = "DrawLine";
            inside = op.x0 >= 0 && op.x0 < view.w && op.x1 >= 0 && op.x1 < view.w && op.y0 >= 0 &&
                     op.y0 < view.h && op.y1 >= 0 && op.y1 < view.h;
            break;
        case host::OpKind::DrawRectangle:
            what = "DrawRectangle";
            // min and max let either corner come first: in 640x480 a rectangle from (0, 0) to
            // (640, 480) passes, one to (641, 480) fails.
            inside = std::min(op.x0, op.x1) >= 0 && std::max(op.x0, op.x1) <= view.w &&
                     std::min(op.y0, op.y1) >= 0 && std::max(op.y0, op.y1) <= view.h;
            break;
        // Other kinds of operation are counted but never fail.
        default:
            break;
        }
        if (!inside) {
            char text[160];
            // A longer message is cut at 160 bytes by snprintf.
            std::snprintf(text, sizeof text, "%s (%d, %d, %d, %d) outside the %dx%d viewport", what, op.x0, op.y0,
                          op.x1, op.y1, view.w, view.h);
            return v.name + ": " + text;
        }
    }
    return "";
}

} // namespace

// Returns at the first finding; calls adds up over every viewport, look and example.
Outcome checkHudWithinViewport(const Target& target) {
    long calls = 0;
    std::string found;
    for (const Viewport& view : kViewports) {
        auto sim = openSimulation(target, view.w, view.h);
        host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
        if (v.object->Version() < 2)
            return passed("a VESSEL2 class draws no head-up display on a sketchpad");
        sim->setFocus(&v);
        // A first look before any frame, then another after 2 s of running.
        found = outside(*sim, v, calls);
        if (found.empty()) {
            sim->run(2);
            found = outside(*sim, v, calls);
        }
        if (found.empty())
            keyTour(*sim, v, [&](const KeyEvent& e) {
                found = outside(*sim, v, calls);
                if (!found.empty())
                    found += " after " + describe(e);
                return found.empty();
            });
        if (!found.empty())
            return failed(found);
        for (const Example& example : examplesOf(target)) {
            sim.reset(); // one simulation at a time
            sim = openSimulation(target, view.w, view.h);
            runExample(*sim, example, 60, [&] {
                // Every vessel of the class is looked at after each frame until the first finding;
                // the false returned then stops the run.
                for (host::Vessel* v : vesselsOf(*sim, target))
                    if (found.empty()) {
                        found = outside(*sim, *v, calls);
                        if (!found.empty())
                            found += " in " + fileName(example.scenario);
                    }
                return found.empty();
            });
            if (!found.empty())
                return failed(found);
        }
    }
    return passed(std::to_string(calls) + " drawing calls within viewports of 1024x768 and 640x480");
}

} // namespace conformance
