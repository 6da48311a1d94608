/*
 * Reads a timed key script and plays it into the simulation frame by frame. parse turns each line
 * into a KeyAction, resolving key names to indices into the key table and rejecting times that go
 * backwards. apply is called each frame with the current time and performs every due action from
 * the cursor next onward. It holds and releases keys through a per-scan-code count, so names
 * sharing a scan code share one state. Pressed keys are let up at the start of the following
 * apply, and the picture and snapshot lists hold only the current frame's requests.
 */
#include "host/key_script.h"

#include <algorithm>

#include "corvane/keys.h"

#include "host/error.h"
#include "host/journal.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

namespace {

// Scan codes of the keyboard and virtual key codes of the physical keyboard.
const KeyName keyTable[] = {
    {"Escape", CVK_ESCAPE, 0x1B, 0},
    {"1", CVK_1, 0x31, 0},
    {"2", CVK_2, 0x32, 0},
    {"3", CVK_3, 0x33, 0},
    {"4", CVK_4, 0x34, 0},
    {"5", CVK_5, 0x35, 0},
    {"6", CVK_6, 0x36, 0},
    {"7", CVK_7, 0x37, 0},
    {"8", CVK_8, 0x38, 0},
    {"9", CVK_9, 0x39, 0},
    {"0", CVK_0, 0x30, 0},
    {"Q", CVK_Q, 0x51, 0},
    {"W", CVK_W, 0x57, 0},
    {"E", CVK_E, 0x45, 0},
    {"R", CVK_R, 0x52, 0},
    {"T", CVK_T, 0x54, 0},
    {"Y", CVK_Y, 0x59, 0},
    {"U", CVK_U, 0x55, 0},
    {"I", CVK_I, 0x49, 0},
    {"O", CVK_O, 0x4F, 0},
    {"P", CVK_P, 0x50, 0},
    {"Enter", CVK_RETURN, 0x0D, 0},
    {"Ctrl", CVK_LCONTROL, 0x11, 0xA2},
    {"LCtrl", CVK_LCONTROL, 0x11, 0xA2},
    {"A", CVK_A, 0x41, 0},
    {"S", CVK_S, 0x53, 0},
    {"D", CVK_D, 0x44, 0},
    {"F", CVK_F, 0x46, 0},
    {"G", CVK_G, 0x47, 0},
    {"H", CVK_H, 0x48, 0},
    {"J", CVK_J, 0x4A, 0},
    {"K", CVK_K, 0x4B, 0},
    {"L", CVK_L, 0x4C, 0},
    {"Shift", CVK_LSHIFT, 0x10, 0xA0},
    {"LShift", CVK_LSHIFT, 0x10, 0xA0},
    {"Z", CVK_Z, 0x5A, 0},
    {"X", CVK_X, 0x58, 0},
    {"C", CVK_C, 0x43, 0},
    {"V", CVK_V, 0x56, 0},
    {"B", CVK_B, 0x42, 0},
    {"N", CVK_N, 0x4E, 0},
    {"M", CVK_M, 0x4D, 0},
    {"RShift", CVK_RSHIFT, 0x10, 0xA1},
    {"Alt", CVK_LALT, 0x12, 0xA4},
    {"LAlt", CVK_LALT, 0x12, 0xA4},
    {"Space", CVK_SPACE, 0x20, 0},
    {"Numpad7", CVK_NUMPAD7, 0x67, 0},
    {"Numpad8", CVK_NUMPAD8, 0x68, 0},
    {"Numpad9", CVK_NUMPAD9, 0x69, 0},
    {"Numpad4", CVK_NUMPAD4, 0x64, 0},
    {"Numpad5", CVK_NUMPAD5, 0x65, 0},
    {"Numpad6", CVK_NUMPAD6, 0x66, 0},
    {"Numpad1", CVK_NUMPAD1, 0x61, 0},
    {"Numpad2", CVK_NUMPAD2, 0x62, 0},
    {"Numpad3", CVK_NUMPAD3, 0x63, 0},
    {"Numpad0", CVK_NUMPAD0, 0x60, 0},
    {"RCtrl", CVK_RCONTROL, 0x11, 0xA3},
    {"RAlt", CVK_RALT, 0x12, 0xA5},
    {"Up", CVK_UP, 0x26, 0},
    {"Left", CVK_LEFT, 0x25, 0},
    {"Right", CVK_RIGHT, 0x27, 0},
    {"Down", CVK_DOWN, 0x28, 0},
    // The rest of a full keyboard but for the function keys.
    {"Minus", CVK_MINUS, 0xBD, 0},
    {"Equals", CVK_EQUALS, 0xBB, 0},
    {"Backspace", CVK_BACKSPACE, 0x08, 0},
    {"Tab", CVK_TAB, 0x09, 0},
    {"LBracket", CVK_LBRACKET, 0xDB, 0},
    {"RBracket", CVK_RBRACKET, 0xDD, 0},
    {"Semicolon", CVK_SEMICOLON, 0xBA, 0},
    {"Apostrophe", CVK_APOSTROPHE, 0xDE, 0},
    {"Grave", CVK_GRAVE, 0xC0, 0},
    {"Backslash", CVK_BACKSLASH, 0xDC, 0},
    {"Comma", CVK_COMMA, 0xBC, 0},
    {"Period", CVK_PERIOD, 0xBE, 0},
    {"Slash", CVK_SLASH, 0xBF, 0},
    {"NumpadMultiply", CVK_NUMPAD_MULTIPLY, 0x6A, 0},
    {"CapsLock", CVK_CAPSLOCK, 0x14, 0},
    {"NumpadMinus", CVK_NUMPAD_MINUS, 0x6D, 0},
    {"NumpadPlus", CVK_NUMPAD_PLUS, 0x6B, 0},
    {"NumpadDecimal", CVK_NUMPAD_DECIMAL, 0x6E, 0},
    {"NumpadEnter", CVK_NUMPAD_ENTER, 0x0D, 0},
    {"NumpadDivide", CVK_NUMPAD_DIVIDE, 0x6F, 0},
    {"Home", CVK_HOME, 0x24, 0},
    {"PageUp", CVK_PAGEUP, 0x21, 0},
    {"End", CVK_END, 0x23, 0},
    {"PageDown", CVK_PAGEDOWN, 0x22, 0},
    {"Insert", CVK_INSERT, 0x2D, 0},
    {"Delete", CVK_DELETE, 0x2E, 0},
};
// Number of table entries, used by keyIndex; findKey by scan code loops over the array directly.
const size_t keyCount = sizeof keyTable / sizeof keyTable[0];

// Case-insensitive linear search in which the first match wins, so ctrl finds the Ctrl entry
// before LCtrl. An unknown name gives -1.
int keyIndex(const std::string& name) {
    for (size_t i = 0; i < keyCount; ++i)
        if (equalsIgnoreCase(name, keyTable[i].name))
            return static_cast<int>(i);
    return -1;
}

// Sets both the scan-code state and the physical key. For side-specific keys both the generic code
// (0x11 for LCtrl) and the side code (0xA2) are set.
void setKey(Simulation& sim, int index, bool down) {
    const KeyName& k = keyTable[index];
    sim.setKey(k.scanCode, down);
    sim.setPhysicalKey(k.virtualKey, down);
    if (k.sideVirtualKey)
        sim.setPhysicalKey(k.sideVirtualKey, down);
}

// A vessel whose main engine level means something: one with thrusters,
// or the host's launch vehicle.
bool hasEngines(const Vessel& v) {
    // HostClass is consulted only for a vessel without a module. A vessel with a module counts as
    // having engines only through its thrusters.
    const std::string* hostClass = !v.module && v.config ? v.config->raw("HostClass") : nullptr;
    return !v.thrusters.empty() || (hostClass && *hostClass == "LaunchVehicle");
}

// At least one character must come before the extension: a.PNG passes, while .png alone does not.
bool endsWithPng(const std::string& name) {
    return name.size() > 4 && equalsIgnoreCase(name.substr(name.size() - 4), ".png");
}

} // namespace

const KeyName* findKey(const std::string& name) {
    int i = keyIndex(name);
    return i < 0 ? nullptr : &keyTable[i];
}

// Returns the first entry with the scan code, so CVK_LCONTROL finds Ctrl, not LCtrl.
const KeyName* findKey(int scanCode) {
    for (const KeyName& k : keyTable)
        if (k.scanCode == scanCode)
            return &k;
    return nullptr;
}

KeyScript KeyScript::load(const std::string& path) {
    return parse(readFile(path), path);
}

KeyScript KeyScript::parse(const std::string& text, const std::string& path) {
    KeyScript script;
    script.file = path;
    // number counts every line, blank and comment lines included, so messages give the file's own
    // line numbers.
    int number = 0;
    // Holds the previous action's time. Equal times are allowed, so several actions can share one
    // moment.
    double last = 0;
    for (const std::string& raw : splitLines(text)) {
        ++number;
        // A "#" starts a comment, also after an action.
        std::string line = trim(raw.substr(0, raw.find('#')));
        // A semicolon also starts a comment line, but only as the first character after trimming.
        if (line.empty() || line[0] == ';')
            continue;
        // Throws, so parsing stops at the first bad line and no partial script is returned.
        auto fail = [&](const std::string& what) {
            throw Error(path + ":" + std::to_string(number) + ": " + what);
        };
        std::vector<std::string> w = words(line);
        KeyAction a;
        a.line = number;
        // Rejects a negative time, a time that does not parse, and a line with a time but no
        // action word.
        if (w.size() < 2 || !parseDouble(w[0], a.time) || a.time < 0)
            fail("expected 'SECONDS ACTION ...' with a time of 0 or more");
        if (a.time < last)
            fail("actions must be in time order");
        last = a.time;
        const std::string& verb = w[1];
        if (verb == "hold" || verb == "release" || verb == "press") {
            if (w.size() != 3)
                fail("expected '" + verb + " KEY' or '" + verb + " MOD+KEY'");
            a.kind = verb == "hold" ? KeyAction::Hold : verb == "release" ? KeyAction::Release : KeyAction::Press;
            size_t start = 0;
            const std::string& combo = w[2];
            // Splits the combination at each plus sign: Shift+A gives the index of Shift, then
            // that of A. An empty part, as in Shift+ or A++B, is reported as an unknown key.
            while (start <= combo.size()) {
                size_t plus = combo.find('+', start);
                std::string name =
                    combo.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                int index = keyIndex(name);
                if (index < 0)
                    fail("unknown key '" + shown(name, 32) + "'");
                a.keys.push_back(index);
                if (plus == std::string::npos)
                    break;
                start = plus + 1;
            }
        } else if (verb == "focus") {
            if (w.size() != 3)
                fail("expected 'focus VESSEL'");
            a.kind = KeyAction::Focus;
            a.text = w[2];
        } else if (verb == "type") {
            a.kind = KeyAction::Type;
            // The text is the rest of the line after the word, with its inner spacing kept rather
            // than split into words. It may be empty.
            size_t at = line.find("type") + 4;
            a.text = trim(line.substr(at));
        } else if (verb == "engine") {
            if (w.size() != 4 || !parseDouble(w[3], a.level) || a.level < 0 || a.level > 1)
                fail("expected 'engine VESSEL LEVEL' with 0 <= LEVEL <= 1");
            a.kind = KeyAction::Engine;
            a.text = w[2];
        } else if (verb == "picture") {
            if (w.size() != 3)
                fail("expected 'picture FILE.png'");
            a.kind = KeyAction::Picture;
            a.text = w[2];
            // A name without the extension is kept and only noted, not rejected.
            if (!endsWithPng(a.text))
                script.notes.push_back(path + ":" + std::to_string(number) + ": picture: '" + shown(a.text) +
                                       "' is not a .png name; the picture is a PNG file all the same");
        } else if (verb == "snapshot") {
            if (w.size() != 3 && w.size() != 4)
                fail("expected 'snapshot FILE.png [cockpit|orbit|ground]'");
            a.kind = KeyAction::Snapshot;
            a.text = w[2];
            // Without a fourth word, a.camera keeps KeyAction's default.
            if (w.size() == 4) {
                a.camera = w[3];
                if (a.camera != "cockpit" && a.camera != "orbit" && a.camera != "ground")
                    fail("unknown camera '" + shown(a.camera, 32) + "' (cockpit, orbit, ground)");
            }
        } else {
            fail("unknown action '" + shown(verb, 32) +
                 "' (hold, release, press, focus, type, engine, picture, snapshot)");
        }
        script.actions.push_back(a);
    }
    return script;
}

// The first hold of a scan code puts the key down and later holds only count. For example, hold
// Ctrl followed by hold LCtrl needs two releases before the key goes up.
void KeyScript::hold(Simulation& sim, int key) {
    // Keys that share a scan code (Ctrl and LCtrl) are one key.
    if (holds[keyTable[key].scanCode]++ == 0)
        setKey(sim, key, true);
}

// Releasing a key that is not held does nothing, and the count never goes below 0.
void KeyScript::release(Simulation& sim, int key) {
    int& n = holds[keyTable[key].scanCode];
    if (n > 0 && --n == 0)
        setKey(sim, key, false);
}

std::vector<std::string> KeyScript::unfinished(double end) const {
    std::vector<std::string> out;
    // One message for each action from the cursor on, e.g. keys.txt:12: the action at 30.5 s comes
    // after the end of the run (30 s) and was not done.
    for (size_t i = next; i < actions.size(); ++i)
        out.push_back(file + ":" + std::to_string(actions[i].line) + ": the action at " +
                      jsonNumber(actions[i].time) + " s comes after the end of the run (" + jsonNumber(end) +
                      " s) and was not done");
    return out;
}

void KeyScript::apply(Simulation& sim, double now) {
    // Keys pressed in the last frame go up now, unless a hold is keeping their scan code down.
    for (int k : pressed)
        if (holds[keyTable[k].scanCode] == 0)
            setKey(sim, k, false);
    pressed.clear();
    pictureFiles.clear();
    snapshotRequests.clear();
    // Due: at or before the start of this frame, allowing for rounding of
    // the clock.
    const double due = now + sim.step() * 1e-6;
    // due adds a millionth of a step to the current time. With a step of 0.02, an action at 1.0
    // runs in a frame whose clock reads 0.99999999 from rounding.
    for (; next < actions.size() && actions[next].time <= due; ++next) {
        const KeyAction& a = actions[next];
        std::string where = file + ":" + std::to_string(a.line) + ": ";
        switch (a.kind) {
        case KeyAction::Hold:
            for (int k : a.keys)
                hold(sim, k);
            break;
        case KeyAction::Release:
            for (int k : a.keys)
                release(sim, k);
            break;
        case KeyAction::Press: {
            // The keys are down for this frame: the event sees them held,
            // and the key goes up again before the next frame.
            for (int k : a.keys) {
                // Only keys that were up before are let up next frame, so a key already down stays
                // down.
                if (!(sim.keyState()[keyTable[k].scanCode] & 0x80))
                    pressed.push_back(k);
                setKey(sim, k, true);
            }
            // Only the last key of the combination is queued as an event: press Ctrl+S queues S
            // with Ctrl already down.
            sim.queueKey(static_cast<DWORD>(keyTable[a.keys.back()].scanCode), true);
            break;
        }
        case KeyAction::Focus:
            if (Vessel* v = sim.find(a.text))
                sim.setFocus(v);
            else
                sim.warn(where + "focus: no vessel named '" + shown(a.text) + "'");
            break;
        case KeyAction::Type:
            if (!sim.typeIntoInputBox(a.text))
                sim.warn(where + "type: no input box is open");
            break;
        case KeyAction::Engine:
            if (Vessel* v = sim.find(a.text)) {
                // The level is set even on a vessel without engines; the warning only reports it.
                v->engines.main = a.level;
                if (!hasEngines(*v))
                    sim.warn(where + "engine: vessel '" + shown(a.text) + "' has no engines");
            } else
                sim.warn(where + "engine: no vessel named '" + shown(a.text) + "'");
            break;
        case KeyAction::Picture:
            // Requests gathered here last until the next apply clears them, so the caller must
            // read them before then.
            pictureFiles.push_back(a.text);
            break;
        case KeyAction::Snapshot:
            snapshotRequests.push_back({a.text, a.camera});
            break;
        }
    }
}

} // namespace host
