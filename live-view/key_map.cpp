/*
 * Maps real SDL keys either to the live window's own commands or to the host's key codes. The
 * view's commands sit in a short fixed list searched one entry at a time. Simulation keys go
 * through an array indexed by scancode, built on first use by looking up each entry of the name
 * table with host::findKey. A scancode absent from the name table maps to null, so hostKeyOf gives
 * the focus vessel nothing for it.
 */
#include "live-view/key_map.h"

#include <array>

#include "host/key_script.h"

namespace liveview {

namespace {

// Real keys by the name the host's key table gives them. The numeric
// keypad keys are keys of their own whatever the state of Num Lock, as the
// host's scan codes have them.
struct NamedKey {
    // Index into the array that hostKeys builds.
    SDL_Scancode scancode;
    // Looked up in the host's key table once, when hostKeys first runs; the array keeps whatever
    // findKey returns for it.
    const char* hostName;
};
// Escape and the function keys are not listed, so hostKeyOf gives null for the view's own keys and
// they never reach the host that way.
const NamedKey namedKeys[] = {
    {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_B, "B"},
    {SDL_SCANCODE_C, "C"},
    {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_E, "E"},
    {SDL_SCANCODE_F, "F"},
    {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"},
    {SDL_SCANCODE_I, "I"},
    {SDL_SCANCODE_J, "J"},
    {SDL_SCANCODE_K, "K"},
    {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_M, "M"},
    {SDL_SCANCODE_N, "N"},
    {SDL_SCANCODE_O, "O"},
    {SDL_SCANCODE_P, "P"},
    {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_R, "R"},
    {SDL_SCANCODE_S, "S"},
    {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_U, "U"},
    {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_W, "W"},
    {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_Y, "Y"},
    {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_LEFTBRACKET, "LBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "RBracket"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Apostrophe"},
    {SDL_SCANCODE_GRAVE, "Grave"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_LCTRL, "LCtrl"},
    {SDL_SCANCODE_RCTRL, "RCtrl"},
    {SDL_SCANCODE_LSHIFT, "LShift"},
    {SDL_SCANCODE_RSHIFT, "RShift"},
    {SDL_SCANCODE_LALT, "LAlt"},
    {SDL_SCANCODE_RALT, "RAlt"},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_KP_PLUS, "NumpadPlus"},
    {SDL_SCANCODE_KP_MINUS, "NumpadMinus"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
};

// Host keys indexed by SDL scancode, looked up once.
const std::array<const host::KeyName*, SDL_NUM_SCANCODES>& hostKeys() {
    // A function-local static filled by a lambda that is called at once: the language runs that
    // initialization only once, on the first call, and every later call returns the finished
    // array.
    static const std::array<const host::KeyName*, SDL_NUM_SCANCODES> table = [] {
        // The {} leaves every slot null; only scancodes listed in namedKeys get an entry.
        std::array<const host::KeyName*, SDL_NUM_SCANCODES> t{};
        for (const NamedKey& k : namedKeys)
            t[k.scancode] = host::findKey(k.hostName);
        return t;
    }();
    return table;
}

} // namespace

const std::vector<ViewKey>& viewKeys() {
    // Built once on first call; viewCommandOf takes the first entry whose scancode matches.
    static const std::vector<ViewKey> keys = {
        {SDL_SCANCODE_ESCAPE, "Escape", ViewCommand::Quit, "close the input box, else the window"},
        {SDL_SCANCODE_F1, "F1", ViewCommand::TogglePanel, "show or hide the panel"},
        {SDL_SCANCODE_F2, "F2", ViewCommand::NextFocus, "input focus to the next vessel"},
        {SDL_SCANCODE_F3, "F3", ViewCommand::NextCamera, "camera: cockpit, orbit, ground"},
        {SDL_SCANCODE_F4, "F4", ViewCommand::TogglePause, "pause or resume"},
        {SDL_SCANCODE_F5, "F5", ViewCommand::SingleStep, "one frame (while paused)"},
        {SDL_SCANCODE_F6, "F6", ViewCommand::Slower, "time acceleration / 10"},
        {SDL_SCANCODE_F7, "F7", ViewCommand::Faster, "time acceleration x 10"},
        {SDL_SCANCODE_F8, "F8", ViewCommand::Picture, "picture of the view (PNG)"},
        {SDL_SCANCODE_F9, "F9", ViewCommand::ToggleHud, "show or hide the head-up display"},
    };
    return keys;
}

// A scancode not in the list gives None, which leaves the key to the focus vessel.
ViewCommand viewCommandOf(SDL_Scancode scancode) {
    for (const ViewKey& k : viewKeys())
        if (k.scancode == scancode)
            return k.command;
    return ViewCommand::None;
}

const host::KeyName* hostKeyOf(SDL_Scancode scancode) {
    // SDL_Scancode is an enum, so a value outside 0..SDL_NUM_SCANCODES-1 would index past the
    // array; such values give null instead.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return nullptr;
    return hostKeys()[scancode];
}

} // namespace liveview
