// The key script's pictures (`picture FILE.png`): the focus vessel's
// head-up display over a dark backdrop, with a caption strip beneath it
// saying whose display it is and when, so it reads on its own.
#pragma once

#include <string>

namespace host {
class Simulation;
}

// False with a message when there is no focus vessel or the file cannot be
// made.
bool captureHudPicture(host::Simulation& sim, const std::string& path, std::string* error);
