// A picture of the focus vessel's head-up display.
#pragma once

#include <string>

namespace host {
class Simulation;
}

// Asks the focus vessel to draw its head-up display (mode 1, on a surface
// of the viewport's size) and paints what it drew into a PNG file,
// transparent where nothing is drawn (hud_picture.h lays it over a
// backdrop). False with a message when there is no focus vessel or the file
// cannot be made.
bool captureHud(host::Simulation& sim, const std::string& path, std::string* error);
