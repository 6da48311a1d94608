// The key script's pictures (`picture FILE.png`) and `--hud`: the focus vessel's
// head-up display over a backdrop that sets off its colours, with a caption
// strip beneath it saying whose display it is and when.
#pragma once

#include <string>

namespace host {
class Simulation;
}

// False with a message when there is no focus vessel or the file cannot be
// made.
bool captureHudPicture(host::Simulation& sim, const std::string& path, std::string* error);
