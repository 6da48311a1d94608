// frames.no-allocation: once a vessel runs, its frames allocate nothing
// on the heap.
#include <dlfcn.h>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "conformance/heap_counter.h"

namespace conformance {

namespace {

// Frames run before counting (start-up may allocate), and frames counted:
// long enough for slow parts to have moved.
constexpr int kWarmUpFrames = 200, kCountedFrames = 600;

// Allocations over the counted frames, "" when there were none.
std::string allocationsWhileRunning(host::Simulation& sim) {
    for (int i = 0; i < kWarmUpFrames; ++i)
        sim.frame();
    heap::startCounting();
    for (int i = 0; i < kCountedFrames; ++i)
        sim.frame();
    const heap::Count count = heap::stopCounting();
    if (count.allocations == 0)
        return "";
    std::string who = "?";
    Dl_info info;
    if (count.firstCaller && dladdr(count.firstCaller, &info) && info.dli_fname)
        who = fileName(info.dli_fname) + (info.dli_sname ? std::string(" ") + info.dli_sname : std::string());
    return std::to_string(count.allocations) + " allocations over " + std::to_string(kCountedFrames) +
           " frames, the first asked for by " + who;
}

} // namespace

Outcome checkNoAllocationPerFrame(const Target& target) {
    if (!heap::bound())
        return failed("cannot count allocations: the module libraries do not allocate through this program's "
                      "operator new (a sanitizer build?)");
    {
        auto sim = openSimulation(target);
        place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
        place(*sim, target, "Other", kPadLongitude + 0.0003, kPadLatitude, 90);
        std::string found = allocationsWhileRunning(*sim);
        if (!found.empty())
            return failed(found);
    }
    int examples = 0;
    for (const Example& example : examplesOf(target)) {
        // Without the key script: the scenario as it stands runs steadily.
        auto sim = openSimulation(target);
        runExample(*sim, Example{example.scenario, ""}, 0);
        std::string found = allocationsWhileRunning(*sim);
        if (!found.empty())
            return failed(found + " in " + fileName(example.scenario));
        ++examples;
    }
    return passed("none over " + std::to_string(kCountedFrames) + " frames of two vessels" +
                  (examples ? std::string(" and of ") + std::to_string(examples) + " example scenario" +
                                  (examples == 1 ? "" : "s")
                            : std::string()));
}

} // namespace conformance
