/*
 * Gives the checks their shared tools: opening a simulation for a Target, placing a vessel of its
 * class, scanning vessels for non-finite numbers, finding and running example scenarios with their
 * key scripts, and touring every key. FiniteWatch combines the host's count of non-finite numbers
 * with the journal, and it empties the journal on each look so each look sees only new entries.
 * setStep writes a fixed buffer that currentStep returns, so whatever runs next can name the step
 * in progress. runExample and keyTour call back after each frame or key event, and a false return
 * ends them early.
 */
#include "conformance/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <sys/stat.h>

#include "corvane/keys.h"
#include "corvane/vessel.h"
#include "host/error.h"
#include "host/journal.h"
#include "host/key_script.h"

namespace conformance {

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    // Only regular files count, so a directory named like a key script is not taken as one.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string number(double v) {
    char text[32];
    // Uses ten significant digits, more than the checks' %g, so positions written into creation
    // lines keep their precision.
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Names the first value of a list that is not finite.
struct FiniteScan {
    // Holds only the first non-finite value named, because later values do not overwrite it.
    std::string found;
    void value(const std::string& what, double v) {
        if (found.empty() && !std::isfinite(v))
            found = what + " is " + number(v);
    }
    void vector(const std::string& what, const VECTOR3& v) {
        value(what + ".x", v.x);
        value(what + ".y", v.y);
        value(what + ".z", v.z);
    }
};

} // namespace

std::unique_ptr<host::Simulation> openSimulation(const Target& target, DWORD viewportWidth, DWORD viewportHeight) {
    host::Options options;
    options.viewportWidth = viewportWidth;
    options.viewportHeight = viewportHeight;
    options.root = target.root;
    options.modulesDir = target.modulesDir;
    options.logPath = "";
    return std::make_unique<host::Simulation>(options);
}

host::Vessel& place(host::Simulation& sim, const Target& target, const std::string& name, double longitude,
                    double latitude, double heading) {
    setStep("creating " + name + " (cvcInit, clbkSetClassCaps, clbkLoadStateEx, clbkPostCreation)");
    // The position and heading are given as two state lines, POS with longitude then latitude, and
    // HEADING.
    return sim.createVessel(name, target.className,
                            {"POS " + number(longitude) + " " + number(latitude), "HEADING " + number(heading)});
}

std::string nonFiniteState(const host::Vessel& v) {
    FiniteScan s;
    // Fields are scanned in a fixed order, and the first non-finite one is the one reported,
    // prefixed with the vessel's name.
    const VESSELSTATUS2& st = v.status;
    s.vector("status.rpos", st.rpos);
    s.vector("status.rvel", st.rvel);
    s.vector("status.vrot", st.vrot);
    s.vector("status.arot", st.arot);
    s.value("status.surf_hgt", st.surf_hgt);
    s.value("status.surf_lng", st.surf_lng);
    s.value("status.surf_lat", st.surf_lat);
    s.value("status.surf_hdg", st.surf_hdg);
    s.value("empty mass", v.emptyMass);
    s.value("size", v.size);
    s.value("clip radius", v.clipRadius);
    s.vector("camera offset", v.cameraOffset);
    s.vector("camera direction", v.cameraDirection);
    for (size_t i = 0; i < v.meshes.size(); ++i)
        s.vector("mesh " + std::to_string(i) + " offset", v.meshes[i].offset);
    for (size_t i = 0; i < v.animations.size(); ++i)
        s.value("animation " + std::to_string(i) + " state", v.animations[i].state);
    for (size_t i = 0; i < v.thrusters.size(); ++i) {
        const host::Thruster& t = *v.thrusters[i];
        const std::string what = "thruster " + std::to_string(i);
        s.vector(what + " position", t.pos);
        s.vector(what + " direction", t.dir);
        s.value(what + " thrust", t.maxThrust);
        s.value(what + " level", t.level);
    }
    for (size_t i = 0; i < v.propellants.size(); ++i)
        s.value("propellant " + std::to_string(i) + " mass", v.propellants[i]->mass);
    for (size_t i = 0; i < v.lights.size(); ++i) {
        const SpotLight& l = *v.lights[i];
        const std::string what = "light " + std::to_string(i);
        s.vector(what + " position", l.GetPosition());
        s.vector(what + " direction", l.GetDirection());
        s.value(what + " intensity", l.GetIntensity());
        s.value(what + " range", l.GetRange());
    }
    for (size_t i = 0; i < v.attachments.size(); ++i) {
        const host::Attachment& a = *v.attachments[i];
        const std::string what = "attachment " + std::to_string(i);
        s.vector(what + " position", a.pos);
        s.vector(what + " direction", a.dir);
        s.vector(what + " rotation", a.rot);
    }
    s.value("ground speed", v.groundSpeed);
    return s.found.empty() ? "" : v.name + ": " + s.found;
}

std::string nonFiniteWorld(const host::Simulation& sim) {
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        // Vessels are scanned in index order, and the scan stops at the first one with a
        // non-finite value.
        std::string found = nonFiniteState(*sim.byIndex(i));
        if (!found.empty())
            return found;
    }
    return "";
}

// seen starts from the host's current count of non-finite numbers, so only numbers after this
// point are reported.
FiniteWatch::FiniteWatch(host::Simulation& sim) : sim(sim), seen(host::nonFiniteNumbers()) {
    // The journal is kept in memory so look can search the entries for the call that carried a
    // non-finite number.
    sim.journal().keepInMemory(true);
}

std::string FiniteWatch::look() {
    std::string found;
    // A changed count is reported instead of the world scan for that look, naming the first
    // journal entry with "null" in its arguments when there is one.
    if (host::nonFiniteNumbers() != seen) {
        found = "a host call with a non-finite number";
        for (const host::JournalEntry& e : sim.journal().entries())
            if (e.args.find("null") != std::string::npos) {
                found = (e.vessel.empty() ? "" : e.vessel + ": ") + e.op + " " + e.args;
                break;
            }
        seen = host::nonFiniteNumbers();
    } else {
        found = nonFiniteWorld(sim);
    }
    // The journal is emptied on every look, found or not, so the next look searches only new
    // entries.
    sim.journal().clear();
    if (found.empty())
        return "";
    char when[32];
    std::snprintf(when, sizeof when, " at %.2f s", sim.time());
    return found + when;
}

std::vector<Example> examplesOf(const Target& target) {
    std::vector<Example> found;
    const std::string folder = target.root + "/Scenarios";
    DIR* dir = opendir(folder.c_str());
    // A tree without a Scenarios folder has no examples, and this is not an error.
    if (!dir)
        return found;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The length test excludes a file named just ".scn".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".scn") == 0)
            names.push_back(name);
    }
    closedir(dir);
    // Names are sorted so the examples run in the same order on every directory listing.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        try {
            host::Scenario scenario = host::Scenario::load(path);
            bool uses = false;
            for (const host::VesselSpec& v : scenario.vessels)
                uses = uses || v.className == target.className;
            if (!uses)
                continue;
        } catch (const host::Error&) {
            // A scenario with no vessel of the target class is skipped by the check above.
            continue; // not a scenario this host reads: not an example to run
        }
        // The key script shares the scenario's stem: Scenarios/Pad.scn pairs with
        // Scenarios/Pad.keys, when that file exists.
        const std::string keys = path.substr(0, path.size() - 4) + ".keys";
        found.push_back(Example{path, isFile(keys) ? keys : ""});
    }
    return found;
}

void runExample(host::Simulation& sim, const Example& example, double seconds, const std::function<bool()>& each) {
    const std::string name = fileName(example.scenario);
    setStep("loading " + name);
    sim.load(host::Scenario::load(example.scenario));
    std::unique_ptr<host::KeyScript> keys;
    if (!example.keys.empty())
        keys = std::make_unique<host::KeyScript>(host::KeyScript::load(example.keys));
    // A thousandth of a step comes off the end so rounding in the accumulated time cannot add an
    // extra frame.
    const double end = sim.time() + seconds - sim.step() * 1e-3;
    while (sim.time() < end) {
        // Keys are applied at the current time before each frame, so that frame sees them.
        if (keys)
            keys->apply(sim, sim.time());
        char when[32];
        std::snprintf(when, sizeof when, " at %.2f s", sim.time());
        setStep("a frame of " + name + when);
        sim.frame();
        // each runs after every frame, and a false return ends the run early.
        if (each && !each())
            return;
    }
}

void keyTour(host::Simulation& sim, host::Vessel& v, const std::function<bool(const KeyEvent&)>& after) {
    // Below version 1 there is no clbkConsumeBufferedKey, so such a vessel gets no tour.
    if (v.object->Version() < 1)
        return;
    const std::string name = v.name;
    // The vessel is alive only while its name still finds this same object, so deletion and
    // replacement under the same name both end the tour.
    auto alive = [&] { return sim.find(name) == &v; };
    // An input box left open by a key is closed with empty text before the next frame.
    auto settle = [&] {
        if (sim.inputBox.open)
            sim.typeIntoInputBox("");
        sim.frame();
    };
    sim.setFocus(&v);
    // There are four passes, with no modifier and then Left Shift, Left Ctrl and Left Alt held,
    // and each one sends all 256 codes down and then up.
    for (int modifier : {0, int(CVK_LSHIFT), int(CVK_LCONTROL), int(CVK_LALT)}) {
        if (modifier)
            sim.setKey(modifier, true);
        for (int key = 0; key < 256; ++key)
            for (bool down : {true, false}) {
                char state[256];
                // The key state copies the host's current keyboard, so a held modifier shows; only
                // this key's byte is set, to 0x80 down or 0 up.
                std::copy(sim.keyState(), sim.keyState() + 256, state);
                state[key] = down ? static_cast<char>(0x80) : 0;
                setStep("clbkConsumeBufferedKey " + describe(KeyEvent{key, modifier, down, 0}) + " and a frame");
                sim.acting = &v;
                const int consumed = static_cast<VESSEL2*>(v.object)->clbkConsumeBufferedKey(key, down, state);
                sim.acting = nullptr;
                settle();
                if (!alive() || !after(KeyEvent{key, modifier, down, consumed}))
                    return;
            }
        if (modifier)
            sim.setKey(modifier, false);
    }
    // Each key is then held through one frame and released, and after sees it with consumed -1,
    // which describe shows as "held".
    for (int key = 0; key < 256; ++key) {
        setStep("a frame with " + describe(KeyEvent{key, 0, true, -1}));
        sim.setKey(key, true);
        settle();
        sim.setKey(key, false);
        if (!alive() || !after(KeyEvent{key, 0, true, -1}))
            return;
        // A second frame lets the release take effect before the next key.
        settle();
        if (!alive())
            return;
    }
}

std::string describe(const KeyEvent& e) {
    char text[64];
    const host::KeyName* name = host::findKey(static_cast<int>(e.key));
    char code[8];
    // The code is the fallback for keys findKey does not name: key 0x1E with no name, pressed with
    // Shift, reads "Shift+0x1E down".
    std::snprintf(code, sizeof code, "0x%02X", e.key);
    const char* modifier = e.modifier == CVK_LSHIFT     ? "Shift+"
                           : e.modifier == CVK_LCONTROL ? "Ctrl+"
                           : e.modifier == CVK_LALT     ? "Alt+"
                                                        : "";
    std::snprintf(text, sizeof text, "%s%s %s", modifier, name ? name->name : code,
                  e.consumed < 0 ? "held"
                  : e.down       ? "down"
                                 : "up");
    return text;
}

std::vector<host::Vessel*> vesselsOf(const host::Simulation& sim, const Target& target) {
    std::vector<host::Vessel*> found;
    for (size_t i = 0; i < sim.vesselCount(); ++i)
        if (sim.byIndex(i)->className == target.className)
            found.push_back(sim.byIndex(i));
    return found;
}

namespace {
// A fixed buffer, so the pointer currentStep returns stays valid, and reflects each later setStep.
char step[160] = "";
} // namespace

void setStep(const std::string& what) {
    // Text longer than 159 characters is cut so the terminating NUL always fits.
    const size_t n = std::min(what.size(), sizeof step - 1);
    std::memcpy(step, what.data(), n);
    step[n] = '\0';
}

const char* currentStep() {
    return step;
}

// It must be called inside a catch handler: the bare throw rethrows the exception being handled,
// and outside one it calls std::terminate.
std::string currentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

std::string fileName(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a/b/c.scn" gives "c.scn", and a path without a slash comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace conformance
