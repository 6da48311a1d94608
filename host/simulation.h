// A running simulation of the stand-in host: its vessels, its modules,
// its clock, its log and its journal. One Simulation exists at a time;
// every host operation a module calls acts on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/drawing.h"
#include "host/journal.h"
#include "host/module_library.h"
#include "host/world.h"

namespace host {

struct ScenarioReading;

// The host's view camera.
struct CameraState {
    void* vessel = nullptr;                     // the vessel it is attached to (a handle)
    bool internal = true;                       // cockpit view (true) or external
    double aperture = 0.5 * 0.7853981633974483; // rad, half the vertical field of view
    double polar = 0, tilt = 0;                 // rad, cockpit direction from the default
};

// An attachment named by a scenario, joined when every vessel exists.
struct PendingAttachment {
    Vessel* child;
    std::string parent;
    int parentPoint, childPoint; // indices among points of their kind
    std::string where;           // "file:line: " of the item
};

// An input box a module opened, waiting for text.
struct InputBox {
    bool open = false;
    std::string title;
    bool (*callback)(void*, char*, void*) = nullptr;
    void* usrdata = nullptr;
    Vessel* owner = nullptr; // whose callback opened it
};

struct Options {
    std::string root = ".";              // installation tree: Config/, Meshes/, Modules/, Scenarios/
    std::string modulesDir;              // where module libraries are; "" = root/Modules
    double dt = 0.02;                    // s, length of a frame before time acceleration
    double warp = 1.0;                   // time acceleration factor
    std::string logPath = "corvane.log"; // "" for no log file
    DWORD viewportWidth = 1024, viewportHeight = 768;
};

// A vessel as a scenario describes it.
struct VesselSpec {
    std::string name, className;
    std::vector<std::string> lines; // the block's lines, leading blanks removed
    std::string file;               // where the block came from, for messages
    int headerLine = 0;             // line number of its VESSEL line
    int firstLine = 0;              // line number of the block's first line
    std::vector<int> lineNumbers;   // line number of each entry of `lines`
};

// A library a scenario loads into the host's process (PRELOAD).
struct PreloadSpec {
    std::string library; // as written: a name, or a path with a '/'
    std::string where;   // "file:line: " of the line, for messages
};

// A library loaded into the host's process before the vessels are created
// (see Simulation::preload), kept until the simulation ends.
struct PreloadedLibrary {
    std::string name; // as given
    std::string path; // the file loaded
    void* handle = nullptr;
    // The lines the library reports through its export cvhostReportLine,
    // if it has one (docs/sound-library.md); at most 100000.
    std::vector<std::string> report() const;
};

// How a scenario asks to be run (its RUN_ lines): the `corvane` command's
// settings unless its command line gives them. The key script and labels
// are written relative to the scenario's folder and kept here relative to
// the current folder; the output folder is relative to the current folder.
// "" = not given. Saved scenarios do not carry them.
struct RunDefaults {
    std::optional<double> time; // s of simulation time
    std::string keys;           // key script
    std::string labels;         // names of parts for the timeline
    std::string pictures;       // the run's output folder
};

// A scenario file: its own lines and its vessels. See docs/formats.md.
struct Scenario {
    std::string description;
    std::string focus;
    Body body;
    std::vector<VesselSpec> vessels;
    std::vector<PreloadSpec> preloads;
    RunDefaults run;

    // Throws host::Error "file:line: what".
    static Scenario load(const std::string& path);
    static Scenario parse(const std::string& text, const std::string& path);
};

class Simulation {
public:
    explicit Simulation(const Options& options);
    // Destroys every vessel (cvcExit) and unloads every module.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The simulation being run, or null. Inline: nearly every host
    // operation asks for it.
    static Simulation* current() { return running; }

    // --- Building --------------------------------------------------------
    // Loads the scenario's PRELOAD libraries, then creates all vessels of a
    // scenario: each vessel's cvcInit, clbkSetClassCaps and clbkLoadStateEx
    // in order, then every vessel's clbkPostCreation. Throws host::Error.
    void load(const Scenario& scenario);
    // Loads a library into the process and keeps it loaded until the
    // simulation ends (after the modules are unloaded). `library` is a file
    // path when it has a '/', else a name looked up as MODULES/NAME.so,
    // then MODULES/Plugin/NAME.so. A library already preloaded is kept
    // once. Throws host::Error when it is not found or cannot be loaded.
    void preload(const std::string& library);
    const std::vector<PreloadedLibrary>& preloaded() const { return preloadedLibraries; }
    // Creates one vessel the same way, post-creation included.
    Vessel& createVessel(const std::string& name, const std::string& className,
                         const std::vector<std::string>& lines = {});
    // Destroys a vessel at once (cvcExit); others referring to it see an
    // invalid handle from then on.
    void destroyVessel(Vessel* vessel);

    // --- Running ---------------------------------------------------------
    // One frame: the focus vessel's direct keys and queued key events, every
    // vessel's pre-step, post-step, then the deletions asked for.
    void frame();
    // Frames until `seconds` of simulation time have passed.
    void run(double seconds);
    double time() const { return simTime; }
    double step() const { return options.dt * options.warp; }
    const Options& settings() const { return options; }
    // Time acceleration from the next frame on (the live view's keys); > 0.
    void setWarp(double warp) { options.warp = warp; }

    // --- Keyboard (of the focus vessel) ---------------------------------
    // Holds or releases a key of the direct key state.
    void setKey(int scanCode, bool down);
    const char* keyState() const { return keys; }
    // Queues a key event for the focus vessel's clbkConsumeBufferedKey, with
    // the key state as it is now: a Ctrl+R typed and let go between two
    // frames still reaches the vessel with Ctrl held.
    void queueKey(DWORD key, bool down = true);
    void setFocus(Vessel* vessel);
    // The physical keyboard, by Windows virtual key code, as the platform's
    // async key state reads it: held, and pressed since the last query.
    void setPhysicalKey(int virtualKey, bool down);
    short asyncKeyState(int virtualKey);
    Vessel* focus() const { return focusVessel; }

    // --- Head-up display -------------------------------------------------
    // Has the focus vessel draw its head-up display (clbkDrawHUD with
    // `mode`) on `surface`, the viewport's size. With the journal on, each
    // drawing call is recorded, then clbkDrawHUD [mode, width, height, drew].
    // False when no vessel has the focus, its class has no display
    // callback, or the callback reports that it drew nothing.
    // A surface of another size (width and height > 0, pixels) is laid out
    // for that size instead (the 3D view's window or film frame).
    bool drawHud(cvapi::Sketchpad& surface, int mode = 1, int width = 0, int height = 0);

    // --- Saving ----------------------------------------------------------
    // The scenario text of the running simulation.
    std::string save() const;

    // --- Queries ---------------------------------------------------------
    // The vessel of that name, or null.
    Vessel* find(std::string_view name) const;
    Vessel* byIndex(size_t i) const;
    size_t vesselCount() const { return vesselList.size(); }
    // Whether a handle is a live vessel's.
    bool isVessel(const void* handle) const { return handle && (handle == lastLookup.live || isListed(handle)); }
    const Body& body() const { return world.body; }
    Journal& journal() { return log_.journal; }
    // Every line written to the host log, in order.
    const std::vector<std::string>& logLines() const { return log_.lines; }
    const std::vector<Module*>& modules() const { return moduleList; }
    // Loads (once) the module library of that name.
    Module& module(const std::string& name);

    // --- For the host's own operations ----------------------------------
    struct World {
        Body body;
    } world;
    struct LogState {
        FILE* file = nullptr;
        std::vector<std::string> lines;
        Journal journal;
    } log_;
    void writeLog(const std::string& line);
    // Records a host operation when the journal is on.
    void record(const Vessel* v, const char* op, const std::string& args);
    bool recording() const { return log_.journal.active(); }
    // An error met inside a module's callback, reported when it returns.
    void raise(const std::string& message);
    void throwPending();
    // A problem the run survives: printed on stderr and kept in warnings.
    void warn(const std::string& message);
    std::vector<std::string> warnings;
    ScenarioReading* reading = nullptr; // the block being loaded, if any
    Vessel* acting = nullptr;           // whose callback is running, if any
    CameraState camera;
    InputBox inputBox;
    std::vector<PendingAttachment> pendingAttachments;
    // Types text into the open input box and closes it: the module's
    // callback gets the text. False when no box is open.
    bool typeIntoInputBox(const std::string& text);
    std::string description;    // of the loaded scenario
    char debugBuffer[256] = {}; // the status line (cvapiDebugString)
    std::vector<std::unique_ptr<cvapi::Pen>> pens;
    std::vector<std::unique_ptr<cvapi::Brush>> brushes;
    std::vector<std::unique_ptr<Mesh>> meshCache;
    std::string meshDirectory() const { return options.root + "/Meshes"; }
    std::string configPath(const std::string& className) const;

private:
    static Simulation* running; // set while one is alive

    // Adds a vessel to vesselList and the lookups; takes it off them again
    // (which destroys the record; its module object must be gone).
    void list(std::unique_ptr<Vessel> owned);
    void unlist(Vessel* vessel);
    // isVessel but for the last handle found.
    bool isListed(const void* handle) const;
    Vessel& instantiate(const VesselSpec& spec);
    void postCreate(Vessel& v);
    void flushDeletions();
    void unloadPreloaded();
    // Ground speed and distance of every vessel over the frame just run.
    void trackMotion(double dt);
    // Joins the attachments the scenario named.
    void joinPendingAttachments();
    // Puts every child on its parent's attachment point.
    void followAttachments();
    // Puts a child on the hook its point `point` is joined to.
    void hangOnHook(Vessel& child, const Attachment& point);

    Options options;
    // The clock counts frames rather than summing steps, so that times are
    // whole multiples of the step: simTime = clockBase + clockFrames *
    // clockStep, restarted from the time reached whenever the step changes
    // (a new time acceleration).
    double simTime = 0;   // s
    long frameCount = 0;  // frames run in all
    double clockBase = 0; // s, the time when the current step began
    long clockFrames = 0; // frames run with the current step
    double clockStep = 0; // s, the current step
    std::vector<std::unique_ptr<Vessel>> vesselList;
    // The vessels of vesselList, for handle checks in constant time: every
    // host call that takes a handle checks it.
    std::unordered_set<const void*> liveVessels;
    // The vessels of vesselList by name, for lookups in constant time; kept
    // in step with vesselList wherever a vessel is added or removed (names
    // are unique and never change).
    std::unordered_map<std::string, Vessel*> vesselsByName;
    // The last lookups' answers, since a module asks about the same vessel
    // frame after frame; forgotten whenever a vessel is added or removed.
    struct LookupMemo {
        const void* live = nullptr; // a handle found to be a live vessel's
        std::string name;           // a name looked up ...
        Vessel* named = nullptr;    // ... and its vessel (or null)
        bool nameKnown = false;
    };
    mutable LookupMemo lastLookup;
    std::vector<Module*> moduleList;
    std::vector<PreloadedLibrary> preloadedLibraries; // in loading order
    std::vector<std::string> scenarioPreloads;        // the PRELOAD lines loaded, kept in saves
    std::vector<std::unique_ptr<ConfigFile>> configs;
    Vessel* focusVessel = nullptr;
    char keys[256] = {};
    bool physicalDown[256] = {};
    bool physicalPressed[256] = {}; // since the last asyncKeyState query
    struct KeyEvent {
        DWORD key;
        bool down;
        char state[256]; // the key state when the key went down or up
    };
    std::vector<KeyEvent> keyQueue;
    std::string pendingError;
};

} // namespace host
