// The focus vessel's head-up display, recorded as its module draws it.
#pragma once

#include "host/hud/hud.h"

namespace host {

class Simulation;

// Asks the focus vessel to draw its head-up display (mode 1, on a surface
// of width x height pixels, centre in the middle) into `pad`. False, with
// nothing drawn, when no vessel has the focus; a vessel whose class has no
// head-up display callback (before VESSEL3) draws nothing.
bool recordFocusHud(Simulation& sim, int width, int height, RecordingSketchpad& pad);

} // namespace host
