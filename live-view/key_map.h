// The live window's keyboard: which real keys are the view's own and which
// go to the simulation, with the scan codes and virtual key codes the host
// delivers them by.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <string>
#include <vector>

namespace host {
struct KeyName;
}

namespace liveview {

// The view's own commands. They sit on the function keys and Escape, which
// no module uses, so that every other key reaches the focus vessel.
enum class ViewCommand {
    None,
    Quit,        // Escape (or closes the input box when one is open)
    TogglePanel, // F1
    NextFocus,   // F2
    NextCamera,  // F3: cockpit, orbit, ground
    TogglePause, // F4
    SingleStep,  // F5: one frame while paused
    Slower,      // F6: time acceleration divided by 10
    Faster,      // F7: time acceleration times 10
    Picture,     // F8: the view with its head-up display into a PNG file
    ToggleHud,   // F9: head-up display and status line shown or hidden
};

struct ViewKey {
    SDL_Scancode scancode;
    const char* keyName; // as the docs and the panel's help show it
    ViewCommand command;
    const char* what;
};
const std::vector<ViewKey>& viewKeys();

// The view's command on a key, or None when the key belongs to the focus vessel.
ViewCommand viewCommandOf(SDL_Scancode scancode);

// The host's key (scan code, virtual key codes) of a real key, or null for
// keys the host has no code for (and the view's own keys).
const host::KeyName* hostKeyOf(SDL_Scancode scancode);

} // namespace liveview
