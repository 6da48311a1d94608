// references.deleted: the vessels around a vessel of the class may be
// deleted while it runs.
#include <set>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "host/error.h"

namespace conformance {

namespace {

// Runs a simulation on after deleting a vessel; "" when it ran on with a
// finite world state and no call the host refused.
std::string runOnAfterDeleting(host::Simulation& sim, const std::string& name, double seconds) {
    setStep("the frames after deleting " + name);
    if (host::Vessel* v = sim.find(name))
        sim.destroyVessel(v);
    const double end = sim.time() + seconds;
    try {
        while (sim.time() < end) {
            sim.frame();
            std::string found = nonFiniteWorld(sim);
            if (!found.empty())
                return found;
        }
    } catch (const host::Error& e) {
        return std::string("the host refused a call: ") + e.what();
    }
    return "";
}

// When the vessels of an example are deleted, s of simulation time.
constexpr double kDeletionTimes[] = {2, 15};
constexpr double kRunOnSeconds = 8;

} // namespace

Outcome checkDeletedReferences(const Target& target) {
    {
        auto sim = openSimulation(target);
        place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
        place(*sim, target, "Other", kPadLongitude + 0.0003, kPadLatitude, 90);
        sim->run(2);
        std::string found = runOnAfterDeleting(*sim, "Other", kRunOnSeconds);
        if (!found.empty())
            return failed("after deleting another vessel of the class: " + found);
    }
    int deletions = 0;
    for (const Example& example : examplesOf(target)) {
        std::vector<std::string> others;
        {
            auto sim = openSimulation(target);
            sim->load(host::Scenario::load(example.scenario));
            for (size_t i = 0; i < sim->vesselCount(); ++i)
                if (sim->byIndex(i)->className != target.className)
                    others.push_back(sim->byIndex(i)->name);
        }
        for (const std::string& name : others)
            for (double when : kDeletionTimes) {
                auto sim = openSimulation(target);
                std::string found;
                runExample(*sim, example, when + kRunOnSeconds, [&] {
                    if (sim->time() < when - 1e-9 || !found.empty() || !sim->find(name))
                        return true;
                    // The rest of the run goes on inside, frame by frame.
                    found = runOnAfterDeleting(*sim, name, kRunOnSeconds);
                    return false;
                });
                ++deletions;
                if (!found.empty())
                    return failed("after deleting " + name + " at " + std::to_string(static_cast<int>(when)) +
                                  " s in " + fileName(example.scenario) + ": " + found);
            }
    }
    return passed(
        "another vessel of the class deleted" +
        (deletions ? ", and " + std::to_string(deletions) + " deletions in example scenarios" : std::string()));
}

} // namespace conformance
