// The timeline of a run: the main events as the host sees them, found by
// comparing what it holds from one look to the next: attachments joined
// and released, animations starting and stopping, thrusters and lights
// going on and off, main engines lit and shut down, vessels created and
// deleted, and the input focus moving. Generic for any scenario; see
// docs/corvane.md. Names for animations, thrusters and lights come from an
// optional labels file (see docs/formats.md).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

class Simulation;
struct Vessel;

// Names for parts of vessels, read from a labels file and from the
// classes' configurations (`Animation_0_Name = ...`).
struct Labels {
    struct Entry {
        std::string vessel;
        std::string kind; // "anim", "thruster" or "light"
        int index = 0;    // id of the animation, thruster or light (creation order)
        std::string text;
    };
    std::vector<Entry> entries;

    // Throws host::Error "file:line: what".
    static Labels load(const std::string& path);
    static Labels parse(const std::string& text, const std::string& path);
    // The name given to that part, or "".
    std::string find(const std::string& vessel, const std::string& kind, int index) const;
    // Adds the names the vessel's class configuration gives its parts
    // (Animation_I_Name, Thruster_I_Name, Light_I_Name) to those not named
    // yet: a labels file read first overrides them.
    void addClassNames(const Vessel& v);
};

struct TimelineEvent {
    double time = 0;    // s of simulation time
    std::string vessel; // whom it concerns
    std::string text;   // what happened
};

class Timeline {
public:
    // `settle`: seconds without a change after which a moving animation
    // counts as stopped (at its last change).
    explicit Timeline(Labels labels = {}, double settle = 0.5) : labels(std::move(labels)), settle(settle) {}

    // Looks at the simulation and notes what changed since the last look.
    // Call it once before the first frame (the state then is the starting
    // point, only the focus is noted), after key actions, and after every
    // frame.
    void observe(const Simulation& sim);
    // At the end of the run: animations that did not move in the last
    // frame count as stopped at their last change; a last event names the
    // vessels still there.
    void finish(const Simulation& sim);
    // The events so far, in time order (stable for equal times).
    std::vector<TimelineEvent> events() const;
    // The names in use: the labels file's, then those of the classes of
    // the vessels seen so far.
    const Labels& names() const { return labels; }

private:
    struct AnimationWatch {
        double state = 0;
        bool moving = false;
        double from = 0;       // state when it started moving
        double lastChange = 0; // s
    };
    struct VesselWatch {
        std::string name;
        const void* handle = nullptr;
        std::vector<AnimationWatch> animations;
        std::vector<double> thrusters;
        std::vector<bool> lights;
        double engine = 0;
        std::string parent; // the vessel it hangs on, "" for none
        bool seen = false;  // in the current look
    };
    void add(double time, const std::string& vessel, const std::string& text);
    std::string partNames(const std::string& vessel, const char* kind, const std::vector<int>& ids) const;
    void watchAnimations(VesselWatch& w, const std::vector<double>& states, double now);
    void stopEvent(const VesselWatch& w, double time, const std::vector<int>& ids);

    Labels labels;
    double settle;
    std::vector<VesselWatch> watched;
    std::string focus;
    bool started = false;
    std::vector<TimelineEvent> list;
};

} // namespace host
