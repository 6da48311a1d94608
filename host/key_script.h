// Key scripts: timed keyboard actions for a run (`corvane run --keys FILE`).
// See docs/formats.md.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

class Simulation;

// A key as the script names it: its keyboard scan code (for key states and
// key events) and its Windows virtual key codes (for the physical keyboard).
struct KeyName {
    const char* name;
    int scanCode;
    int virtualKey;     // generic code (Ctrl: 0x11)
    int sideVirtualKey; // left/right-specific code, 0 for none
};
// The key of a name (case-insensitive), or null.
const KeyName* findKey(const std::string& name);
// The first key of the table with that scan code ("Ctrl" for 0x1D), or null.
const KeyName* findKey(int scanCode);

struct KeyAction {
    enum Kind { Hold, Release, Press, Focus, Type, Engine, Picture, Snapshot } kind = Hold;
    double time = 0;       // s of simulation time
    std::vector<int> keys; // indices into the key table: Hold, Release, Press (the last one is the key)
    std::string text;      // Focus: vessel; Type: the text; Engine: vessel; Picture, Snapshot: file
    std::string camera;    // Snapshot: "cockpit", "orbit", "ground", or "" for the run's camera
    double level = 0;      // Engine: main engine level, 0..1
    int line = 0;          // in the script file
};

class KeyScript {
public:
    // Throws host::Error "file:line: what".
    static KeyScript load(const std::string& path);
    static KeyScript parse(const std::string& text, const std::string& path);

    // Applies the actions due by the start of the next frame (simulation
    // time `now`), and releases the keys of presses done in the last frame.
    // Problems the run survives (a focus on a vessel that is gone) are
    // warnings of the simulation.
    void apply(Simulation& sim, double now);
    bool finished() const { return next >= actions.size() && pressed.empty(); }
    // The files of the `picture` actions done by the last apply, for the
    // runner to draw the focus vessel's head-up display into.
    const std::vector<std::string>& pictures() const { return pictureFiles; }
    // The `snapshot` actions done by the last apply, for the runner to draw
    // the 3D view with its head-up display into.
    struct SnapshotRequest {
        std::string file, camera;
    };
    const std::vector<SnapshotRequest>& snapshots() const { return snapshotRequests; }
    const std::vector<KeyAction>& list() const { return actions; }
    // What reading the script found doubtful, for the run's warnings
    // ("file:line: what"): a picture whose name is not FILE.png.
    const std::vector<std::string>& warnings() const { return notes; }
    // The actions not done yet, as warnings: called at the end of a run of
    // `end` seconds, these are the ones after its end.
    std::vector<std::string> unfinished(double end) const;

private:
    // A key goes down with its first hold and up with the release of its
    // last one.
    void hold(Simulation& sim, int key);
    void release(Simulation& sim, int key);

    std::string file;
    std::vector<KeyAction> actions; // in time order
    size_t next = 0;
    std::vector<int> pressed; // keys held for one frame by the last press
    std::vector<std::string> pictureFiles;
    std::map<int, int> holds; // by scan code: the holds not yet released
    std::vector<std::string> notes;
    std::vector<SnapshotRequest> snapshotRequests;
};

} // namespace host
