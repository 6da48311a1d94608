/*
 * Turns window key events into host key input: key() keeps held as the keys delivered down but not
 * yet up, deliver() sets the scan-code and physical key state and queues an event, and
 * releaseAll() sends every outstanding up.
 */
#include "live-view/keyboard_router.h"

#include <algorithm>

#include "host/key_script.h"
#include "host/simulation.h"
#include "live-view/key_map.h"

namespace liveview {

void KeyboardRouter::deliver(host::Simulation& sim, const host::KeyName& k, bool down) {
    sim.setKey(k.scanCode, down);
    sim.setPhysicalKey(k.virtualKey, down);
    if (k.sideVirtualKey)
        sim.setPhysicalKey(k.sideVirtualKey, down);
    sim.queueKey(static_cast<DWORD>(k.scanCode), down);
}

void KeyboardRouter::key(host::Simulation& sim, SDL_Scancode scancode, bool down, bool repeat) {
    const host::KeyName* k = hostKeyOf(scancode);
    if (!k || repeat)
        return;
    auto at = std::find(held.begin(), held.end(), scancode);
    if (down) {
        if (sim.inputBox.open || at != held.end())
            return;
        held.push_back(scancode);
    } else {
        // An up with no delivered down, such as a key pressed while the input box was open, is
        // dropped.
        if (at == held.end())
            return;
        held.erase(at);
    }
    deliver(sim, *k, down);
}

void KeyboardRouter::releaseAll(host::Simulation& sim) {
    for (SDL_Scancode s : held)
        deliver(sim, *hostKeyOf(s), false);
    held.clear();
}

} // namespace liveview
