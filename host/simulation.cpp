/*
 * Runs the host's simulation. It owns the vessels, the module libraries and configuration files
 * behind them, and the preloaded libraries, and drives the vessels' callbacks frame by frame. One
 * instance may exist at a time, held in running. Vessels enter through instantiate, from a
 * scenario via load or one at a time via createVessel; it lists them in three indexes that list
 * and unlist keep in step, then runs their setup callbacks. Each frame delivers keys to the focus
 * vessel, runs every pre-step, hangs attached children on their hooks, advances the clock,
 * measures motion, runs post-steps and destroys vessels marked for deletion. Errors raised inside
 * callbacks wait in pendingError until throwPending throws them after the callback returns.
 */
#include "host/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "corvane/vessel.h"
#include "host/error.h"
#include "host/host_vessel.h"
#include "host/journaled_sketchpad.h"
#include "host/reading.h"
#include "host/surface_state.h"
#include "host/text.h"

namespace host {

namespace {

// Compares bit patterns rather than values, so +0 and -0 differ and a NaN matches an identical
// NaN; used to tell whether a stored coordinate is exactly the one seen last frame.
bool sameBits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Whether the distance from a surface point to itself works out to exactly
// zero: on finite ground it does.
bool noDistanceAt(const Body& body, const Body::SurfacePoint& p) {
    // A non-finite longitude, latitude cosine or ground height makes the caller work the distance
    // out instead of taking it as zero.
    return std::isfinite(p.lng) && std::isfinite(p.cosLat) &&
           std::isfinite(body.radius + 0.5 * (p.ground + p.ground));
}

// Only objects reporting Version 1 or above are treated as VESSEL2 and get callbacks; a null
// object or a version-0 object gets none.
VESSEL2* callbacks(const Vessel& v) {
    return v.object && v.object->Version() >= 1 ? static_cast<VESSEL2*>(v.object) : nullptr;
}

// Marks whose callback runs, for the journal, and restores it after.
struct Acting {
    // Keeping the previous actor lets scopes nest: when a callback causes another vessel's
    // callback, the outer actor returns once the inner scope ends.
    Acting(Simulation& s, Vessel* v) : sim(s), before(s.acting) { s.acting = v; }
    ~Acting() { sim.acting = before; }
    Simulation& sim;
    Vessel* before;
};

bool fileExists(const std::string& path) {
    struct stat st;
    // Only a regular file counts; a directory or a missing path gives false.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string ScenarioReading::where() const {
    if (!spec)
        return "";
    // next counts the lines already handed out, so the last one sits at next-1: with next 3 the
    // location is lineNumbers[2]. Before any line, index 0 is used; beyond the stored numbers, the
    // block's first line is used.
    size_t i = next == 0 ? 0 : next - 1;
    int line = i < spec->lineNumbers.size() ? spec->lineNumbers[i] : spec->firstLine;
    return spec->file + ":" + std::to_string(line) + ": ";
}

// Set by the constructor and cleared by the destructor; the constructor refuses to run while it is
// set.
Simulation* Simulation::running = nullptr;

Simulation::Simulation(const Options& opts) : options(opts) {
    if (running)
        throw Error("only one simulation may run at a time");
    if (options.modulesDir.empty())
        options.modulesDir = options.root + "/Modules";
    // Written as !(x > 0) so that a NaN step or time acceleration is rejected too.
    if (!(options.dt > 0) || !(options.warp > 0))
        throw Error("the step and the time acceleration must be positive");
    if (!options.logPath.empty()) {
        log_.file = std::fopen(options.logPath.c_str(), "w");
        if (!log_.file)
            throw Error(options.logPath + ": cannot write the log file");
    }
    // Set last, so a constructor that throws leaves no simulation registered.
    running = this;
}

Simulation::~Simulation() {
    // Vessels are destroyed first, while the modules holding their cvcExit are still loaded.
    // Modules then unload in reverse order of loading, and preloaded libraries go last.
    while (!vesselList.empty())
        destroyVessel(vesselList.back().get());
    for (auto it = moduleList.rbegin(); it != moduleList.rend(); ++it)
        Module::unload(*it);
    moduleList.clear();
    unloadPreloaded();
    if (log_.file)
        std::fclose(log_.file);
    running = nullptr;
}

void Simulation::writeLog(const std::string& line) {
    // Lines are kept in memory even without a log file. Each line is flushed to the file right
    // away, so the file is complete up to the last line even if the process stops abruptly.
    log_.lines.push_back(line);
    if (log_.file) {
        std::fputs(line.c_str(), log_.file);
        std::fputc('\n', log_.file);
        std::fflush(log_.file);
    }
}

void Simulation::record(const Vessel* v, const char* op, const std::string& args) {
    // An operation recorded without a vessel is charged to the vessel whose callback is running,
    // or to no name outside any callback.
    if (!v)
        v = acting;
    log_.journal.record(simTime, v ? v->name : std::string(), op, args);
}

void Simulation::raise(const std::string& message) {
    // Only the first error is kept until throwPending takes it; later ones are dropped.
    if (pendingError.empty())
        pendingError = message;
}

void Simulation::warn(const std::string& message) {
    warnings.push_back(message);
    std::fprintf(stderr, "corvane: %s\n", message.c_str());
}

void Simulation::throwPending() {
    if (!pendingError.empty()) {
        std::string message;
        // The swap empties pendingError before the throw, so the next callback starts with no
        // pending error.
        message.swap(pendingError);
        throw Error(message);
    }
}

std::string Simulation::configPath(const std::string& className) const {
    return options.root + "/Config/" + className + ".cfg";
}

Module& Simulation::module(const std::string& name) {
    // A module is loaded once and shared by every vessel whose class names it.
    for (Module* m : moduleList)
        if (m->name == name)
            return *m;
    // A module is a library of the modules folder, never one elsewhere.
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        throw Error("module name '" + shown(name) + "' is not a plain name (a library of the modules folder)");
    std::string path = options.modulesDir + "/" + moduleFileName(name);
    if (!fileExists(path))
        throw Error("module '" + shown(name) + "' not found (looked for " + shown(path, 160) + ")");
    Module* m = Module::load(path, name);
    moduleList.push_back(m);
    // InitModule receives m->registered, which stays null unless it was set while the library
    // loaded.
    if (m->InitModule)
        m->InitModule(m->registered);
    return *m;
}

bool Simulation::isListed(const void* handle) const {
    // A hit is remembered in lastLookup.live; list and unlist clear that memo.
    if (liveVessels.count(handle) == 0)
        return false;
    lastLookup.live = handle;
    return true;
}

Vessel* Simulation::find(std::string_view name) const {
    // A one-entry cache: asking again for the same name skips the map, even when the name was not
    // found (named is then null). list and unlist reset the cache, so an added or removed vessel
    // is always seen.
    if (!lastLookup.nameKnown || name != lastLookup.name) {
        const auto it = vesselsByName.find(std::string(name));
        lastLookup.name.assign(name);
        lastLookup.named = it == vesselsByName.end() ? nullptr : it->second;
        lastLookup.nameKnown = true;
    }
    return lastLookup.named;
}

void Simulation::list(std::unique_ptr<Vessel> owned) {
    lastLookup = LookupMemo{};
    liveVessels.insert(owned.get());
    vesselsByName.emplace(owned->name, owned.get());
    vesselList.push_back(std::move(owned));
}

void Simulation::unlist(Vessel* vessel) {
    lastLookup = LookupMemo{};
    liveVessels.erase(vessel);
    vesselsByName.erase(vessel->name);
    // The find_if result is erased without a check, so unlist must only be given a vessel that is
    // listed.
    vesselList.erase(std::find_if(vesselList.begin(), vesselList.end(),
                                  [&](const std::unique_ptr<Vessel>& p) { return p.get() == vessel; }));
}

Vessel* Simulation::byIndex(size_t i) const {
    // Indexes the list in creation order, with destroyed vessels left out; an index past the end
    // gives null.
    return i < vesselList.size() ? vesselList[i].get() : nullptr;
}

Vessel& Simulation::instantiate(const VesselSpec& spec) {
    // Vessels made through createVessel have no file, so their errors carry no location prefix.
    std::string where = spec.file.empty() ? "" : spec.file + ":" + std::to_string(spec.headerLine) + ": ";
    if (find(spec.name))
        throw Error(where + "a second vessel named '" + shown(spec.name) + "'");
    std::string cfgPath = configPath(spec.className);
    if (!fileExists(cfgPath))
        throw MissingConfiguration(where + "class '" + shown(spec.className) +
                                   "' has no configuration (looked for " + shown(cfgPath, 160) + ")");
    // The configuration is kept in configs for the simulation's lifetime, and v.config points into
    // it.
    configs.push_back(std::make_unique<ConfigFile>(ConfigFile::load(cfgPath)));
    const ConfigFile& cfg = *configs.back();

    auto owned = std::make_unique<Vessel>();
    Vessel& v = *owned;
    v.name = spec.name;
    v.config = configs.back().get();
    v.className = spec.className;
    v.status.version = 2;
    v.status.rbody = &world.body;
    v.status.port = -1;
    v.status.status = 1;

    const std::string* moduleName = cfg.raw("Module");
    if (moduleName && !moduleName->empty()) {
        try {
            // A failure to find or load the module is rethrown with the scenario location and the
            // class name in front.
            v.module = &module(*moduleName);
        } catch (const Error& e) {
            throw Error(where + "class '" + shown(spec.className) + "': " + e.what());
        }
    }
    // Listed before cvcInit, so the vessel is already in every index while the module builds its
    // object.
    list(std::move(owned));

    VESSEL* object = nullptr;
    if (v.module) {
        object = v.module->cvcInit(&v, 1);
        if (!object) {
            const std::string moduleName = v.module->name; // v goes with unlist()
            unlist(&v);
            throw Error(where + "module '" + moduleName + "' made no vessel for '" + shown(spec.name) + "'");
        }
    } else {
        const std::string* hostClass = cfg.raw("HostClass");
        if (!hostClass || hostClass->empty()) {
            // With no module, a HostClass that is empty or absent gives the plain host vessel;
            // LaunchVehicle is the only other class name accepted.
            object = new HostVessel(&v, 1);
        } else if (*hostClass == "LaunchVehicle") {
            object = new LaunchVehicle(&v, 1);
        } else {
            unlist(&v);
            throw Error(where + "class '" + shown(spec.className) + "': unknown HostClass '" + shown(*hostClass) +
                        "' (the host provides LaunchVehicle)");
        }
    }
    v.object = object;
    VESSEL2* cb = callbacks(v);

    // A vessel that fails here is destroyed again: the simulation is left
    // as it was before.
    ConfigReading cfgReading{&cfg, &v};
    // Lives on the stack: this->reading points at it only during clbkLoadStateEx and is cleared on
    // every way out.
    ScenarioReading reading;
    reading.spec = &spec;
    reading.vessel = &v;
    // The module reads its state into a copy; settleState then decides whether the copy is taken.
    VESSELSTATUS2 status = v.status;
    try {
        Acting scope(*this, &v);
        if (cb)
            cb->clbkSetClassCaps(&cfgReading);
        // An error raised during the class-caps callback stops creation before the state is read.
        throwPending();
        this->reading = &reading;
        if (cb)
            cb->clbkLoadStateEx(&reading, &status);
        this->reading = nullptr;
        throwPending();
    } catch (...) {
        this->reading = nullptr;
        // The pending error is dropped with the vessel, since the exception already on its way
        // reports the failure.
        pendingError.clear();
        destroyVessel(&v);
        throw;
    }
    // The version is set back to 2 whatever the module wrote into the status.
    status.version = 2;
    // The module read the record; a state it could not have saved (a number
    // that is not finite) leaves the vessel where the host placed it.
    if (!settleState(v.status, status, reading.attitudeGiven ? Attitude::AsGiven : Attitude::Level))
        warn(where + "vessel '" + shown(spec.name) +
             "': its module read a state that is not finite, which is not taken (it stands at longitude 0, "
             "latitude 0)");
    // Motion tracking starts from the settled position, so the first frame counts no distance for
    // where the vessel was placed.
    v.lastLng = v.status.surf_lng;
    v.lastLat = v.status.surf_lat;
    return v;
}

void Simulation::postCreate(Vessel& v) {
    Acting scope(*this, &v);
    if (VESSEL2* cb = callbacks(v))
        cb->clbkPostCreation();
    throwPending();
}

void Simulation::load(const Scenario& scenario) {
    // The whole body is replaced, terrain and local time included.
    world.body = scenario.body;
    description = scenario.description;
    for (const PreloadSpec& p : scenario.preloads) {
        try {
            preload(p.library);
            // Only libraries that loaded are remembered; save writes them back as PRELOAD lines.
            scenarioPreloads.push_back(p.library);
        } catch (const Error& e) {
            throw Error(p.where + "PRELOAD: " + e.what());
        }
    }
    std::vector<Vessel*> made;
    for (const VesselSpec& spec : scenario.vessels)
        made.push_back(&instantiate(spec));
    // Runs after every vessel is made, so a parent may be a vessel that comes later in the
    // scenario.
    joinPendingAttachments();
    // An explicit FOCUS wins; otherwise the first vessel made gets the focus, unless one is
    // already set.
    if (!scenario.focus.empty())
        setFocus(find(scenario.focus));
    else if (!made.empty() && !focusVessel)
        setFocus(made.front());
    // Post-creation callbacks run last, once all vessels, attachments and the focus are in place.
    for (Vessel* v : made)
        postCreate(*v);
}

Vessel& Simulation::createVessel(const std::string& name, const std::string& className,
                                 const std::vector<std::string>& lines) {
    VesselSpec spec{name, className, lines, "", 0, 0, {}};
    Vessel& v = instantiate(spec);
    joinPendingAttachments();
    if (!focusVessel)
        setFocus(&v);
    postCreate(v);
    return v;
}

void Simulation::destroyVessel(Vessel* vessel) {
    // A pointer that is not listed is ignored, so a second call for the same vessel does nothing.
    if (std::none_of(vesselList.begin(), vesselList.end(),
                     [&](const std::unique_ptr<Vessel>& p) { return p.get() == vessel; }))
        return;
    // Release whatever hangs on it or it hangs on.
    for (auto& a : vessel->attachments)
        if (a->mate) {
            // Both ends of each link are cleared, so the mate no longer points at the vessel being
            // destroyed.
            a->mate->mate = nullptr;
            a->mate = nullptr;
        }
    if (focusVessel == vessel)
        focusVessel = nullptr;
    if (inputBox.owner == vessel)
        inputBox = InputBox{};
    if (camera.vessel == vessel)
        camera.vessel = nullptr;
    // Only requests where this vessel is the child are dropped; requests naming it as a parent are
    // kept.
    pendingAttachments.erase(std::remove_if(pendingAttachments.begin(), pendingAttachments.end(),
                                            [&](const PendingAttachment& p) { return p.child == vessel; }),
                             pendingAttachments.end());
    if (vessel->object) {
        Acting scope(*this, vessel);
        // A module's vessel is deleted by the module's cvcExit; a vessel the host made is deleted
        // here.
        if (vessel->module)
            vessel->module->cvcExit(vessel->object);
        else
            delete static_cast<HostVessel*>(vessel->object);
        vessel->object = nullptr;
    }
    // unlist frees the Vessel, so vessel must not be used after this line.
    unlist(vessel);
    // The focus passes to the first vessel left, whether it was taken away here or earlier.
    if (!focusVessel && !vesselList.empty())
        setFocus(vesselList.front().get());
}

void Simulation::flushDeletions() {
    // i advances only when nothing was destroyed, because destroying a vessel moves the vessels
    // after it down one place.
    for (size_t i = 0; i < vesselList.size();) {
        if (vesselList[i]->deletePending)
            destroyVessel(vesselList[i].get());
        else
            ++i;
    }
}

void Simulation::setKey(int scanCode, bool down) {
    // Scan codes outside 0..255 are ignored; a key held down is stored as 0x80 and a released key
    // as 0.
    if (scanCode >= 0 && scanCode < 256)
        keys[scanCode] = down ? static_cast<char>(0x80) : 0;
}

void Simulation::queueKey(DWORD key, bool down) {
    KeyEvent e{key, down, {}};
    // Each event carries the key states as they were when it was queued, not as they are when the
    // frame delivers it.
    std::copy(keys, keys + 256, e.state);
    keyQueue.push_back(e);
}

bool Simulation::typeIntoInputBox(const std::string& text) {
    if (!inputBox.open)
        return false;
    // The box is closed before its callback runs, so a callback that opens a new box is not undone
    // afterwards.
    InputBox box = inputBox;
    inputBox = InputBox{};
    // The owner may have been deleted since it opened the box.
    bool ownerAlive = !box.owner;
    for (const auto& v : vesselList)
        ownerAlive = ownerAlive || v.get() == box.owner;
    // Returns true whenever a box was open, even if no callback runs; the box is closed either
    // way.
    if (!box.callback || !ownerAlive)
        return true;
    // The text is copied into a NUL-terminated buffer of its own for the callback.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Acting scope(*this, box.owner);
    bool accepted = box.callback(nullptr, buffer.data(), box.usrdata);
    record(box.owner, "InputBoxClosed",
           JsonArgs().str(box.title.c_str()).str(text.c_str()).boolean(accepted).text());
    return true;
}

void Simulation::setFocus(Vessel* vessel) {
    focusVessel = vessel;
    // A cockpit view goes with the focus.
    if (camera.internal)
        camera.vessel = vessel;
}

void Simulation::setPhysicalKey(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255)
        return;
    // physicalPressed latches a change from up to down until asyncKeyState reads it: a key pressed
    // and released between two reads still reports 1 once.
    if (down && !physicalDown[virtualKey])
        physicalPressed[virtualKey] = true;
    physicalDown[virtualKey] = down;
}

short Simulation::asyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // 0x8000 while the key is held and 1 if it went down since the last read, so a key newly
    // pressed and still held reads 0x8001.
    short state =
        static_cast<short>((physicalDown[virtualKey] ? 0x8000 : 0) | (physicalPressed[virtualKey] ? 1 : 0));
    physicalPressed[virtualKey] = false;
    return state;
}

void Simulation::frame() {
    // The step is taken once, so every callback and the clock in this frame use the same dt.
    double dt = step();
    if (focusVessel)
        if (VESSEL2* cb = callbacks(*focusVessel)) {
            Acting scope(*this, focusVessel);
            char state[256];
            // Copied into a local buffer, which each buffered key then refills from its own event.
            std::copy(keys, keys + 256, state);
            cb->clbkConsumeDirectKey(state);
            for (const KeyEvent& e : keyQueue) {
                std::copy(e.state, e.state + 256, state);
                int consumed = cb->clbkConsumeBufferedKey(e.key, e.down, state);
                if (recording())
                    record(focusVessel, "clbkConsumeBufferedKey",
                           JsonArgs()
                               .num(static_cast<long long>(e.key))
                               .boolean(e.down)
                               .boolean(consumed != 0)
                               .text());
            }
        }
    // The queue is cleared even without a focus vessel or callbacks, so keys queued then are
    // dropped rather than delivered later.
    keyQueue.clear();
    // Callbacks may delete vessels only at the frame's end, so indices hold.
    for (size_t i = 0; i < vesselList.size(); ++i)
        if (VESSEL2* cb = callbacks(*vesselList[i])) {
            Acting scope(*this, vesselList[i].get());
            cb->clbkPreStep(simTime, dt, 0);
        }
    // Children are placed after all pre-steps, so a parent's movement in pre-step is followed
    // within the same frame.
    followAttachments();
    if (frameCount == 0)
        // A child stands where its scenario put it until the first frame
        // hangs it on its parent's point: a placement, not a motion.
        for (const auto& v : vesselList)
            for (const auto& point : v->attachments)
                if (point->toParent && point->mate) {
                    v->lastLng = v->status.surf_lng;
                    v->lastLat = v->status.surf_lat;
                }
    // Counted, not summed, so that times are whole multiples of the step.
    if (dt != clockStep) {
        clockBase = simTime;
        clockFrames = 0;
        clockStep = dt;
    }
    ++frameCount;
    ++clockFrames;
    simTime = clockBase + static_cast<double>(clockFrames) * dt;
    // Motion is measured after the clock advances and before post-step, so post-step callbacks see
    // this frame's speeds.
    trackMotion(dt);
    for (size_t i = 0; i < vesselList.size(); ++i)
        if (VESSEL2* cb = callbacks(*vesselList[i])) {
            Acting scope(*this, vesselList[i].get());
            cb->clbkPostStep(simTime, dt, 0);
        }
    // Deletions wait until every post-step has run.
    flushDeletions();
}

void Simulation::joinPendingAttachments() {
    std::vector<PendingAttachment> pending;
    // Swapped out first, so the member list is empty afterwards whether or not a request fails.
    pending.swap(pendingAttachments);
    for (const PendingAttachment& p : pending) {
        Vessel* parent = find(p.parent);
        if (!parent)
            throw Error(p.where + "ATTACHED: no vessel named '" + shown(p.parent) + "'");
        std::vector<Attachment*> hooks = parent->attachmentsOf(false);
        std::vector<Attachment*> points = p.child->attachmentsOf(true);
        // The cast turns a negative index into a huge one, so the same bounds check rejects it.
        if (static_cast<size_t>(p.parentPoint) >= hooks.size() ||
            static_cast<size_t>(p.childPoint) >= points.size())
            throw Error(p.where + "ATTACHED: '" + shown(p.parent) + "' has no child point " +
                        std::to_string(p.parentPoint) + " or '" + shown(p.child->name) + "' no parent point " +
                        std::to_string(p.childPoint));
        // A parent that refuses the attachment stops the whole join with an error naming both
        // vessels.
        if (!parent->object->AttachChild(p.child, hooks[p.parentPoint], points[p.childPoint]))
            throw Error(p.where + "ATTACHED: '" + shown(p.child->name) + "' cannot hang on '" + shown(p.parent) +
                        "' there");
    }
}

void Simulation::followAttachments() {
    for (const auto& child : vesselList)
        for (const auto& point : child->attachments)
            if (point->toParent && point->mate)
                hangOnHook(*child, *point);
}

void Simulation::hangOnHook(Vessel& child, const Attachment& point) {
    const Attachment& hook = *point.mate;
    const VESSELSTATUS2& ps = hook.owner->status;
    // The child faces back along the hook towards it: with the hook
    // pointing (sin b, 0, -cos b) in the parent's frame, the child's
    // heading is the parent's less b.
    double b = std::atan2(hook.dir.x, -hook.dir.z);
    // Adding 4π before fmod keeps the result in [0, 2π): with a parent heading of 0.5 and b = 1,
    // -0.5 becomes 2π − 0.5.
    double heading = std::fmod(ps.surf_hdg - b + 4 * M_PI, 2 * M_PI);
    // Horizontal offsets (m) from the parent's origin: to the hook,
    // then back from the child's own point to the child's origin.
    auto north = [](double x, double z, double h) { return z * std::cos(h) - x * std::sin(h); };
    auto east = [](double x, double z, double h) { return z * std::sin(h) + x * std::cos(h); };
    // The hook's offset, turned by the parent's heading, less the child point's offset, turned by
    // the child's heading, gives where the child's origin must be.
    double dn = north(hook.pos.x, hook.pos.z, ps.surf_hdg) - north(point.pos.x, point.pos.z, heading);
    double de = east(hook.pos.x, hook.pos.z, ps.surf_hdg) - east(point.pos.x, point.pos.z, heading);
    double r = world.body.radius;
    VESSELSTATUS2 next = child.status;
    // A north offset over the radius is the change of latitude in radians: 100 m on a body of
    // radius 1e6 m gives 1e-4.
    next.surf_lat = ps.surf_lat + dn / r;
    // Clamping the cosine at 1e-6 keeps the longitude change finite near a pole.
    double c = std::max(std::fabs(std::cos(next.surf_lat)), 1e-6);
    next.surf_lng = ps.surf_lng + de / (r * c);
    next.surf_hdg = heading;
    // A hook beyond a pole puts the child past it, a hook absurdly
    // far away anywhere on the body: either way it is brought back
    // onto the body as a vessel driven there would be. A hook so far
    // that the offset is no longer a number leaves it where it was.
    settleState(child.status, next, Attitude::Level);
}

void Simulation::trackMotion(double dt) {
    const Body& body = world.body;
    for (const auto& v : vesselList) {
        const VESSELSTATUS2& s = v->status;
        // The last frame's end point was worked out then, unless the host
        // has moved that point since or the body's radius changed (its
        // ground is read with the scenario and stays).
        const bool lastKept = v->lastPointKnown && sameBits(v->lastPoint.lng, v->lastLng) &&
                              sameBits(v->lastPoint.lat, v->lastLat) && sameBits(v->lastPointRadius, body.radius);
        // Standing where the last frame ended, at the same finite height
        // above the same finite ground, a vessel has not moved: what the
        // rest works out is zero, and what it keeps stays as it is.
        if (lastKept && v->heightKnown && sameBits(s.surf_lng, v->lastLng) && sameBits(s.surf_lat, v->lastLat) &&
            sameBits(s.surf_hgt, v->lastHeight) && std::isfinite(s.surf_hgt) && noDistanceAt(body, v->lastPoint)) {
            v->surfaceSpeed = 0.0;
            v->groundSpeed = 0.0;
            continue;
        }
        // The end point is worked out again only when the cached one no longer matches.
        const Body::SurfacePoint last = lastKept ? v->lastPoint : body.surfacePoint(v->lastLng, v->lastLat);
        const bool still = sameBits(s.surf_lng, last.lng) && sameBits(s.surf_lat, last.lat);
        const Body::SurfacePoint here = still ? last : body.surfacePoint(s.surf_lng, s.surf_lat);
        // along is the distance over the surface between last frame's point and this one, zero
        // when the vessel has not moved on finite ground.
        double along = still && noDistanceAt(body, last) ? 0.0 : body.surfaceDistance(last, here);
        // Relative to the ground the origin also rises by its change of
        // height above it; the height a vessel first settles at in its
        // first frame is no motion.
        double groundRise = here.ground - last.ground;
        double climb = v->heightKnown ? s.surf_hgt - v->lastHeight : 0.0;
        // along is split into a horizontal part and the ground's rise, with across² never below 0.
        // moved then adds the height change to that rise: along 5, rise 3 and climb 1 give across
        // 4 and moved √(16+16) ≈ 5.66.
        double across2 = std::max(0.0, along * along - groundRise * groundRise);
        double moved = std::sqrt(across2 + (groundRise + climb) * (groundRise + climb));
        // A zero step gives zero speeds instead of dividing by zero.
        v->surfaceSpeed = dt > 0 ? along / dt : 0;
        v->groundSpeed = dt > 0 ? moved / dt : 0;
        // The odometer sums surface distance only; climbing adds nothing to it.
        v->distance += along;
        v->lastLng = s.surf_lng;
        v->lastLat = s.surf_lat;
        v->lastPoint = here;
        v->lastPointKnown = true;
        v->lastPointRadius = body.radius;
        v->lastHeight = s.surf_hgt;
        v->heightKnown = true;
    }
}

void Simulation::run(double seconds) {
    // Whole frames; a remainder below a thousandth of a frame is rounding.
    double end = simTime + seconds - step() * 1e-3;
    while (simTime < end)
        frame();
}

std::string Simulation::save() const {
    std::string out = "; Corvane scenario\n";
    if (!description.empty())
        out += "DESCRIPTION " + description + "\n";
    out +=
        "BODY " + world.body.name + " " + jsonNumber(world.body.radius) + " " + jsonNumber(world.body.mass) + "\n";
    out += "TERRAIN " + world.body.terrain.text() + "\n";
    // The run's time is not saved, so the sun must stand where it stands
    // now: the local time is carried forward by the time run.
    double hours = std::fmod(world.body.localTime + simTime / world.body.rotationPeriod * 24.0, 24.0);
    out += "LOCALTIME " + jsonNumber(hours) + "\n";
    if (focusVessel)
        out += "FOCUS " + focusVessel->name + "\n";
    // Only the loaded scenario's PRELOAD lines are written; libraries preloaded in any other way
    // are not saved.
    for (const std::string& library : scenarioPreloads)
        out += "PRELOAD " + library + "\n";
    for (const auto& v : vesselList) {
        out += "\nVESSEL " + v->name + " " + v->className + "\n";
        ScenarioWriting writing{&out, v.get()};
        // const_cast lets Acting set the acting vessel during this const save.
        Acting scope(const_cast<Simulation&>(*this), v.get());
        // A vessel without callbacks is saved as an empty VESSEL … END block.
        if (VESSEL2* cb = callbacks(*v))
            cb->clbkSaveState(&writing);
        out += "END\n";
    }
    return out;
}

bool Simulation::drawHud(cvapi::Sketchpad& surface, int mode, int width, int height) {
    Vessel* v = focusVessel;
    // Only objects of Version 2 or above draw a head-up display, and they are treated as VESSEL3.
    if (!v || !v->object || v->object->Version() < 2)
        return false;
    // A width or height of zero or less falls back to the viewport's size.
    const int w = width > 0 ? width : static_cast<int>(options.viewportWidth),
              h = height > 0 ? height : static_cast<int>(options.viewportHeight);
    // For 800×600 this gives a centre of (400, 300), 600/40 = 15.0 and 600/60 = 10.
    HUDPAINTSPEC spec{w, h, w / 2, h / 2, h / 40.0, h / 60};
    JournaledSketchpad journaled(*this, v, surface);
    Acting scope(*this, v);
    // While recording, the callback draws through the journaled wrapper so its drawing calls go
    // into the journal; otherwise it draws on the surface directly.
    bool drew = static_cast<VESSEL3*>(v->object)->clbkDrawHUD(mode, &spec, recording() ? &journaled : &surface);
    if (recording())
        record(v, "clbkDrawHUD",
               JsonArgs()
                   .num(static_cast<long long>(mode))
                   .num(static_cast<long long>(w))
                   .num(static_cast<long long>(h))
                   .boolean(drew)
                   .text());
    return drew;
}

} // namespace host
