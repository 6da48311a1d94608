// Real key presses of the live window delivered to the simulation as the
// host delivers keys: the focus vessel's 256-byte key state, a buffered key
// event for each key going down and up, and the physical keyboard behind
// the remote keyboard.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <vector>

namespace host {
class Simulation;
struct KeyName;
} // namespace host

namespace liveview {

class KeyboardRouter {
public:
    // A real key went down or up. Auto-repeats of a held key are not key
    // events of the host and are passed over. While an input box is open it
    // takes the typing: keys going down do not reach the vessel then, keys
    // going up do, so that nothing stays held.
    void key(host::Simulation& sim, SDL_Scancode scancode, bool down, bool repeat);
    // Lets go of every key held: the window lost the keyboard.
    void releaseAll(host::Simulation& sim);

private:
    static void deliver(host::Simulation& sim, const host::KeyName& k, bool down);
    std::vector<SDL_Scancode> held;
};

} // namespace liveview
