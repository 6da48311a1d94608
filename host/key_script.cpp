#include "host/key_script.h"

#include <algorithm>

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

namespace {

// Scan codes of the keyboard and virtual key codes of the physical keyboard.
const KeyName keyTable[] = {
    {"Escape", 0x01, 0x1B, 0},
    {"1", 0x02, 0x31, 0},
    {"2", 0x03, 0x32, 0},
    {"3", 0x04, 0x33, 0},
    {"4", 0x05, 0x34, 0},
    {"5", 0x06, 0x35, 0},
    {"6", 0x07, 0x36, 0},
    {"7", 0x08, 0x37, 0},
    {"8", 0x09, 0x38, 0},
    {"9", 0x0A, 0x39, 0},
    {"0", 0x0B, 0x30, 0},
    {"Q", 0x10, 0x51, 0},
    {"W", 0x11, 0x57, 0},
    {"E", 0x12, 0x45, 0},
    {"R", 0x13, 0x52, 0},
    {"T", 0x14, 0x54, 0},
    {"Y", 0x15, 0x59, 0},
    {"U", 0x16, 0x55, 0},
    {"I", 0x17, 0x49, 0},
    {"O", 0x18, 0x4F, 0},
    {"P", 0x19, 0x50, 0},
    {"Enter", 0x1C, 0x0D, 0},
    {"Ctrl", 0x1D, 0x11, 0xA2},
    {"LCtrl", 0x1D, 0x11, 0xA2},
    {"A", 0x1E, 0x41, 0},
    {"S", 0x1F, 0x53, 0},
    {"D", 0x20, 0x44, 0},
    {"F", 0x21, 0x46, 0},
    {"G", 0x22, 0x47, 0},
    {"H", 0x23, 0x48, 0},
    {"J", 0x24, 0x4A, 0},
    {"K", 0x25, 0x4B, 0},
    {"L", 0x26, 0x4C, 0},
    {"Shift", 0x2A, 0x10, 0xA0},
    {"LShift", 0x2A, 0x10, 0xA0},
    {"Z", 0x2C, 0x5A, 0},
    {"X", 0x2D, 0x58, 0},
    {"C", 0x2E, 0x43, 0},
    {"V", 0x2F, 0x56, 0},
    {"B", 0x30, 0x42, 0},
    {"N", 0x31, 0x4E, 0},
    {"M", 0x32, 0x4D, 0},
    {"RShift", 0x36, 0x10, 0xA1},
    {"Alt", 0x38, 0x12, 0xA4},
    {"LAlt", 0x38, 0x12, 0xA4},
    {"Space", 0x39, 0x20, 0},
    {"Numpad7", 0x47, 0x67, 0},
    {"Numpad8", 0x48, 0x68, 0},
    {"Numpad9", 0x49, 0x69, 0},
    {"Numpad4", 0x4B, 0x64, 0},
    {"Numpad5", 0x4C, 0x65, 0},
    {"Numpad6", 0x4D, 0x66, 0},
    {"Numpad1", 0x4F, 0x61, 0},
    {"Numpad2", 0x50, 0x62, 0},
    {"Numpad3", 0x51, 0x63, 0},
    {"Numpad0", 0x52, 0x60, 0},
    {"RCtrl", 0x9D, 0x11, 0xA3},
    {"RAlt", 0xB8, 0x12, 0xA5},
    {"Up", 0xC8, 0x26, 0},
    {"Left", 0xCB, 0x25, 0},
    {"Right", 0xCD, 0x27, 0},
    {"Down", 0xD0, 0x28, 0},
    // The rest of a full keyboard but for the function keys.
    {"Minus", 0x0C, 0xBD, 0},
    {"Equals", 0x0D, 0xBB, 0},
    {"Backspace", 0x0E, 0x08, 0},
    {"Tab", 0x0F, 0x09, 0},
    {"LBracket", 0x1A, 0xDB, 0},
    {"RBracket", 0x1B, 0xDD, 0},
    {"Semicolon", 0x27, 0xBA, 0},
    {"Apostrophe", 0x28, 0xDE, 0},
    {"Grave", 0x29, 0xC0, 0},
    {"Backslash", 0x2B, 0xDC, 0},
    {"Comma", 0x33, 0xBC, 0},
    {"Period", 0x34, 0xBE, 0},
    {"Slash", 0x35, 0xBF, 0},
    {"NumpadMultiply", 0x37, 0x6A, 0},
    {"CapsLock", 0x3A, 0x14, 0},
    {"NumpadMinus", 0x4A, 0x6D, 0},
    {"NumpadPlus", 0x4E, 0x6B, 0},
    {"NumpadDecimal", 0x53, 0x6E, 0},
    {"NumpadEnter", 0x9C, 0x0D, 0},
    {"NumpadDivide", 0xB5, 0x6F, 0},
    {"Home", 0xC7, 0x24, 0},
    {"PageUp", 0xC9, 0x21, 0},
    {"End", 0xCF, 0x23, 0},
    {"PageDown", 0xD1, 0x22, 0},
    {"Insert", 0xD2, 0x2D, 0},
    {"Delete", 0xD3, 0x2E, 0},
};
const size_t keyCount = sizeof keyTable / sizeof keyTable[0];

int keyIndex(const std::string& name) {
    for (size_t i = 0; i < keyCount; ++i)
        if (equalsIgnoreCase(name, keyTable[i].name))
            return static_cast<int>(i);
    return -1;
}

void setKey(Simulation& sim, int index, bool down) {
    const KeyName& k = keyTable[index];
    sim.setKey(k.scanCode, down);
    sim.setPhysicalKey(k.virtualKey, down);
    if (k.sideVirtualKey)
        sim.setPhysicalKey(k.sideVirtualKey, down);
}

} // namespace

const KeyName* findKey(const std::string& name) {
    int i = keyIndex(name);
    return i < 0 ? nullptr : &keyTable[i];
}

KeyScript KeyScript::load(const std::string& path) {
    return parse(readFile(path), path);
}

KeyScript KeyScript::parse(const std::string& text, const std::string& path) {
    KeyScript script;
    script.file = path;
    int number = 0;
    double last = 0;
    for (const std::string& raw : splitLines(text)) {
        ++number;
        // A "#" starts a comment, also after an action.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty() || line[0] == ';')
            continue;
        auto fail = [&](const std::string& what) {
            throw Error(path + ":" + std::to_string(number) + ": " + what);
        };
        std::vector<std::string> w = words(line);
        KeyAction a;
        a.line = number;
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
        } else if (verb == "snapshot") {
            if (w.size() != 3 && w.size() != 4)
                fail("expected 'snapshot FILE.png [cockpit|orbit|ground]'");
            a.kind = KeyAction::Snapshot;
            a.text = w[2];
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

void KeyScript::apply(Simulation& sim, double now) {
    for (int k : pressed)
        setKey(sim, k, false);
    pressed.clear();
    pictureFiles.clear();
    snapshotRequests.clear();
    // Due: at or before the start of this frame, allowing for rounding of
    // the clock.
    const double due = now + sim.step() * 1e-6;
    for (; next < actions.size() && actions[next].time <= due; ++next) {
        const KeyAction& a = actions[next];
        std::string where = file + ":" + std::to_string(a.line) + ": ";
        switch (a.kind) {
        case KeyAction::Hold:
        case KeyAction::Release:
            for (int k : a.keys)
                setKey(sim, k, a.kind == KeyAction::Hold);
            break;
        case KeyAction::Press: {
            // The keys are down for this frame: the event sees them held,
            // and the key goes up again before the next frame.
            for (int k : a.keys) {
                if (!(sim.keyState()[keyTable[k].scanCode] & 0x80))
                    pressed.push_back(k);
                setKey(sim, k, true);
            }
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
            if (Vessel* v = sim.find(a.text))
                v->engines.main = a.level;
            else
                sim.warn(where + "engine: no vessel named '" + shown(a.text) + "'");
            break;
        case KeyAction::Picture:
            pictureFiles.push_back(a.text);
            break;
        case KeyAction::Snapshot:
            snapshotRequests.push_back({a.text, a.camera});
            break;
        }
    }
}

} // namespace host
