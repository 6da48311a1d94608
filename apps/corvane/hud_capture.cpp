/*
 * Has the focus vessel draw its display onto a recording pad the size of the viewport, then paints
 * the recorded operations into a PNG, over the backdrop colour only when backdrop is set.
 */
#include "hud_capture.h"

#include "host/hud/focus_hud.h"
#include "host/simulation.h"

namespace {
constexpr DWORD kHudBackdrop = 0x00402818; // 0xAABBGGRR: opaque, RGB (24, 40, 64)
} // namespace

bool captureHud(host::Simulation& sim, const std::string& path, std::string* error, bool backdrop) {
    const int w = static_cast<int>(sim.settings().viewportWidth),
              h = static_cast<int>(sim.settings().viewportHeight);
    host::RecordingSketchpad pad;
    if (!host::recordFocusHud(sim, w, h, pad)) {
        *error = "no vessel has the focus";
        return false;
    }
    return host::renderPng(pad.ops(), w, h, path, error,
                           backdrop ? std::optional<DWORD>(kHudBackdrop) : std::nullopt);
}
