// A picture of the focus vessel's head-up display.
#pragma once

#include <string>

namespace host {
class Simulation;
}

// Asks the focus vessel to draw its head-up display (mode 1, on a surface
// of the viewport's size) and paints what it drew into a PNG file: over a
// dark blue backdrop that stands in for the view, so that light drawings
// stay visible in an image viewer, or transparent where nothing is drawn
// when `backdrop` is false. False with a message when there is no focus
// vessel or the file cannot be made.
bool captureHud(host::Simulation& sim, const std::string& path, std::string* error, bool backdrop = true);
