// lifecycle.*: vessels of a class live side by side, cvcExit ends one, and
// the library comes and goes with its entry run once each way.
#include <dlfcn.h>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "conformance/heap_counter.h"
#include "host/module_library.h"

namespace conformance {

namespace {

// What a vessel shows of itself: its saved block and its animation states.
struct Snapshot {
    std::string block;
    std::vector<double> animations;
};

// The lines of one vessel's block in a saved scenario.
std::string blockOf(const std::string& saved, const std::string& name) {
    const std::string header = "\nVESSEL " + name + " ";
    size_t start = saved.find(header);
    if (start == std::string::npos)
        return "";
    size_t end = saved.find("\nEND\n", start + 1);
    return saved.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

Snapshot snapshotOf(host::Simulation& sim, const host::Vessel& v) {
    Snapshot s;
    s.block = blockOf(sim.save(), v.name);
    for (const host::Animation& a : v.animations)
        s.animations.push_back(a.state);
    return s;
}

// The first line where two texts differ, shown as "'a' against 'b'".
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    auto line = [&](const std::string& s) {
        size_t begin = s.rfind('\n', at == 0 ? 0 : at - 1);
        begin = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        size_t end = s.find('\n', at);
        return "'" + s.substr(begin, end == std::string::npos ? std::string::npos : end - begin) + "'";
    };
    return line(a) + " against " + line(b);
}

constexpr double kRunSeconds = 4.0;

} // namespace

Outcome checkIndependentVessels(const Target& target) {
    Snapshot alone, paired;
    {
        auto sim = openSimulation(target);
        host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 30);
        sim->run(kRunSeconds);
        alone = snapshotOf(*sim, v);
    }
    {
        // The other vessel a degree of longitude away (about 100 km), out of
        // reach of anything the first one does; it is destroyed halfway.
        auto sim = openSimulation(target);
        host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 30);
        host::Vessel& other = place(*sim, target, "Other", kPadLongitude + 1, kPadLatitude, 30);
        if (other.object == v.object)
            return failed("cvcInit returned the same object for two vessels");
        sim->run(kRunSeconds / 2);
        sim->destroyVessel(&other);
        sim->run(kRunSeconds / 2);
        paired = snapshotOf(*sim, v);
    }
    if (alone.block != paired.block)
        return failed("a vessel saves differently beside another of its class (destroyed halfway) than alone: " +
                      firstDifference(paired.block, alone.block));
    if (alone.animations != paired.animations)
        return failed("a vessel's animation states differ beside another of its class than alone");
    return passed("a vessel beside another, destroyed halfway, runs as one alone for " +
                  std::to_string(static_cast<int>(kRunSeconds)) + " s");
}

Outcome checkExitDestroys(const Target& target) {
    if (!heap::bound())
        return failed(
            "cannot watch the heap: the module libraries do not allocate through this program's operator "
            "new (a sanitizer build?)");
    auto sim = openSimulation(target);
    // A first vessel lets the module make whatever it keeps for all of its
    // vessels; the second one's life is watched.
    host::Vessel& first = place(*sim, target, "First", kPadLongitude, kPadLatitude, 0);
    sim->run(1);
    sim->destroyVessel(&first);
    const size_t pens = sim->pens.size(), brushes = sim->brushes.size();

    heap::startTracking(reinterpret_cast<const void*>(sim->module(target.moduleName).cvcInit));
    host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
    sim->run(2);
    sim->save();
    sim->destroyVessel(&v);
    heap::stopTracking();
    const heap::Tracked left = heap::tracked();

    std::vector<std::string> problems;
    if (left.blocks > 0)
        problems.push_back(std::to_string(left.blocks) + " of the " + std::to_string(left.noted) +
                           " blocks the module allocated for the vessel are still held (" +
                           std::to_string(left.bytes) + " bytes)");
    if (sim->pens.size() > pens)
        problems.push_back(std::to_string(sim->pens.size() - pens) + " pens not released");
    if (sim->brushes.size() > brushes)
        problems.push_back(std::to_string(sim->brushes.size() - brushes) + " brushes not released");
    if (!problems.empty()) {
        std::string reason = "after cvcExit ";
        for (size_t i = 0; i < problems.size(); ++i)
            reason += (i ? "; " : "") + problems[i];
        return failed(reason);
    }
    return passed("the " + std::to_string(left.noted) + " block" + (left.noted == 1 ? "" : "s") +
                  " the module allocated for a vessel freed" +
                  (left.overflowed ? " (too many to watch them all)" : ""));
}

Outcome checkLibraryEntry(const Target& target) {
    std::string path;
    {
        auto sim = openSimulation(target);
        host::Module& module = sim->module(target.moduleName);
        path = module.path;
        if (module.initLibCalls != 1)
            return failed("loading the library called InitLib " + std::to_string(module.initLibCalls) +
                          " times, not once");
        place(*sim, target, "Alpha", kPadLongitude, kPadLatitude, 0);
        place(*sim, target, "Bravo", kPadLongitude + 1, kPadLatitude, 0);
        sim->run(0.5);
        if (module.initLibCalls != 1)
            return failed("InitLib was called again after loading (" + std::to_string(module.initLibCalls) +
                          " calls with two vessels)");
    }
    // The simulation has ended: the library must be gone from the process,
    // its exit entry run.
    if (void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        return failed("the library stays in the process after the host unloads it, so its exit entry never runs "
                      "(a unique symbol or a thread of its own keeps it?)");
    }
    auto sim = openSimulation(target);
    if (sim->module(target.moduleName).initLibCalls != 1)
        return failed("loading the library a second time did not call InitLib once");
    return passed("InitLib once per load; the library leaves the process when unloaded");
}

} // namespace conformance
