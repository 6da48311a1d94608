// save-load: a saved vessel loads again where it stood, and saves again
// as it was saved.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "conformance/check.h"
#include "conformance/harness.h"

namespace conformance {

namespace {

// The lines of one vessel's block in a saved scenario, without the VESSEL
// and END lines.
std::string blockOf(const std::string& saved, const std::string& name) {
    std::istringstream in(saved);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line == "VESSEL " + name || line.rfind("VESSEL " + name + " ", 0) == 0;
        } else if (line == "END") {
            break;
        } else {
            block += line + "\n";
        }
    }
    return block;
}

// Whether two saved lines say the same: the same words, numbers equal to
// a relative 1e-12 (angles the host keeps in radians and saves in degrees
// may come back a unit in the last place off).
bool sameLine(const std::string& a, const std::string& b) {
    std::istringstream wa(a), wb(b);
    std::string x, y;
    while (true) {
        const bool ga = static_cast<bool>(wa >> x), gb = static_cast<bool>(wb >> y);
        if (!ga || !gb)
            return ga == gb;
        if (x == y)
            continue;
        char *endX = nullptr, *endY = nullptr;
        const double u = std::strtod(x.c_str(), &endX), v = std::strtod(y.c_str(), &endY);
        if (*endX || *endY || !(std::fabs(u - v) <= 1e-12 * std::max(std::fabs(u), std::fabs(v))))
            return false;
    }
}

// The first line of `a` that `b` does not have at the same place.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    while (true) {
        const bool ga = static_cast<bool>(std::getline(ia, la)), gb = static_cast<bool>(std::getline(ib, lb));
        if (!ga && !gb)
            return "";
        if (!ga || !gb || !sameLine(la, lb))
            return "'" + (gb ? lb : std::string("(nothing)")) + "' where it saved '" +
                   (ga ? la : std::string("(nothing)")) + "'";
    }
}

std::string degrees(double rad) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", rad * 180.0 / M_PI);
    return text;
}

// Saves the simulation, loads the save into a new one and compares every
// vessel of the class: the host's state and the module's own items. "" when
// they match.
std::string roundTrip(std::unique_ptr<host::Simulation>& sim, const Target& target) {
    sim->journal().keepInMemory(true);
    setStep("saving (clbkSaveState)");
    const std::string saved = sim->save();
    struct Before {
        std::string name;
        VESSELSTATUS2 status;
        bool wroteDefault;
    };
    std::vector<Before> before;
    for (host::Vessel* v : vesselsOf(*sim, target))
        before.push_back(Before{v->name, v->status, sim->journal().count("SaveDefaultState", v->name) > 0});
    sim.reset();

    auto again = openSimulation(target);
    setStep("loading the save (clbkLoadStateEx)");
    again->load(host::Scenario::parse(saved, "saved.scn"));
    setStep("saving the loaded vessels (clbkSaveState)");
    const std::string resaved = again->save();
    // Angles to 1e-9 rad (6 mm on the ground).
    constexpr double kTolerance = 1e-9;
    for (const Before& b : before) {
        const host::Vessel* v = again->find(b.name);
        if (!v)
            return b.name + " is missing from its own save";
        const VESSELSTATUS2& s = v->status;
        if (std::fabs(s.surf_lng - b.status.surf_lng) > kTolerance ||
            std::fabs(s.surf_lat - b.status.surf_lat) > kTolerance ||
            std::fabs(std::remainder(s.surf_hdg - b.status.surf_hdg, 2 * M_PI)) > kTolerance)
            return b.name + " loads at longitude " + degrees(s.surf_lng) + ", latitude " + degrees(s.surf_lat) +
                   ", heading " + degrees(s.surf_hdg) + " but was saved at " + degrees(b.status.surf_lng) + ", " +
                   degrees(b.status.surf_lat) + ", " + degrees(b.status.surf_hdg) +
                   (b.wroteDefault ? "" : ": clbkSaveState does not write the default state (SaveDefaultState)");
        if (!b.wroteDefault)
            return b.name + ": clbkSaveState does not write the default state (SaveDefaultState)";
        const std::string difference = firstDifference(blockOf(saved, b.name), blockOf(resaved, b.name));
        if (!difference.empty())
            return b.name + " loaded from its save saves " + difference;
    }
    return "";
}

} // namespace

Outcome checkSaveAndLoad(const Target& target) {
    {
        auto sim = openSimulation(target);
        place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 123.4);
        sim->run(3);
        std::string problem = roundTrip(sim, target);
        if (!problem.empty())
            return failed(problem);
    }
    int examples = 0;
    for (const Example& example : examplesOf(target)) {
        auto sim = openSimulation(target);
        runExample(*sim, example, 20);
        std::string problem = roundTrip(sim, target);
        if (!problem.empty())
            return failed(problem + " (" + fileName(example.scenario) + " at 20 s)");
        ++examples;
    }
    return passed("a vessel loads where it was saved and saves its items again" +
                  (examples ? std::string(", also in ") + std::to_string(examples) + " example scenario" +
                                  (examples == 1 ? "" : "s")
                            : std::string()));
}

} // namespace conformance
