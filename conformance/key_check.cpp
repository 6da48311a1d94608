// keys: the world state stays finite through every key event, and which
// events the vessel consumes is reported. (What the module passes to the
// host along the way is callbacks.finite's to watch.)
#include "conformance/check.h"
#include "conformance/harness.h"
#include "corvane/vessel.h"

namespace conformance {

Outcome checkKeys(const Target& target) {
    auto sim = openSimulation(target);
    host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
    std::string problem;
    std::vector<std::string> consumed;
    long events = 0, held = 0;
    keyTour(*sim, v, [&](const KeyEvent& e) {
        ++(e.consumed < 0 ? held : events);
        if (e.consumed > 0)
            consumed.push_back(describe(e));
        problem = nonFiniteWorld(*sim);
        if (!problem.empty())
            problem += " after " + describe(e);
        return problem.empty();
    });
    if (!problem.empty())
        return failed(problem);
    std::string detail = std::to_string(events) + " key events and " + std::to_string(held) + " held keys";
    if (!sim->find("Subject"))
        detail += " (the vessel was gone after the last of them)";
    detail += "; consumed " + std::to_string(consumed.size());
    for (size_t i = 0; i < consumed.size() && i < 24; ++i)
        detail += (i ? ", " : ": ") + consumed[i];
    if (consumed.size() > 24)
        detail += ", ...";
    return passed(detail);
}

} // namespace conformance
