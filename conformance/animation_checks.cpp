// animations.*: what the module tells the host about its animations fits
// its meshes, and the states it sets stay within the components' range.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "corvane/vessel.h"

namespace conformance {

namespace {

// Formats with %g, so at most six significant digits: a bound of 1/3 prints as 0.333333.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// What is wrong with one component of a vessel, or "".
std::string componentProblem(const host::Vessel& v, const host::AnimationComponent& c) {
    // The state bounds are tested first, and as a negated "within" test, so a NaN state0 or state1
    // fails here as well as one beyond ±1.
    const std::string what = "animation " + std::to_string(c.anim) + ": a component ";
    if (!(std::fabs(c.state0) <= 1 && std::fabs(c.state1) <= 1))
        return what + "runs over states " + std::to_string(c.state0) + " to " + std::to_string(c.state1) +
               ", not within -1..1";
    const MGROUP_TRANSFORM* t = c.transform;
    if (!t)
        return what + "has no transform";
    // The mesh index is checked against the vessel's mesh list before v.meshes[t->mesh] is read
    // below.
    if (t->mesh >= v.meshes.size())
        return what + "moves mesh " + std::to_string(t->mesh) + ", but the vessel has " +
               std::to_string(v.meshes.size()) + " mesh" + (v.meshes.size() == 1 ? "" : "es");
    const host::Mesh* mesh = v.meshes[t->mesh].mesh;
    if (!mesh)
        return what + "moves mesh " + std::to_string(t->mesh) + " ('" + v.meshes[t->mesh].name +
               "'), which was not loaded";
    // A null group array is only a problem when ngrp is nonzero; with ngrp 0 the loop below reads
    // nothing.
    if (t->ngrp > 0 && !t->grp)
        return what + "lists " + std::to_string(t->ngrp) + " groups but gives none";
    for (UINT i = 0; i < t->ngrp; ++i)
        if (t->grp[i] >= mesh->groups.size())
            return what + "moves group " + std::to_string(t->grp[i]) + " of mesh " + std::to_string(t->mesh) +
                   " ('" + mesh->name + "'), which has " + std::to_string(mesh->groups.size()) + " group" +
                   (mesh->groups.size() == 1 ? "" : "s");
    return "";
}

std::string vesselProblem(const host::Vessel& v) {
    for (const auto& c : v.components) {
        // Components are checked in list order and only the first problem is reported, prefixed
        // with the vessel's name.
        std::string problem = componentProblem(v, *c);
        if (!problem.empty())
            return v.name + ": " + problem;
    }
    return "";
}

// The states an animation's components cover: from the lowest start to
// the highest end; 0..1 for an animation without components.
std::pair<double, double> coveredStates(const host::Vessel& v, size_t anim) {
    // Both bounds are replaced by the first matching component, so 0..1 survives only when no
    // component has this animation. Components (0.8,0.2) and (0.3,1) give low 0.2 and high 1,
    // since each pair is ordered before it is merged.
    double low = 0, high = 1;
    bool any = false;
    for (const auto& c : v.components)
        if (c->anim == anim) {
            const double a = std::min(c->state0, c->state1), b = std::max(c->state0, c->state1);
            low = any ? std::min(low, a) : a;
            high = any ? std::max(high, b) : b;
            any = true;
        }
    return {low, high};
}

// A SetAnimation the journal recorded that sets a state its components do
// not cover or names an animation the vessel does not have, described; ""
// when none did. Counts the calls the class's vessels made in *sets.
std::string badSetAnimation(host::Simulation& sim, const Target& target, long* sets) {
    std::string found;
    for (const host::JournalEntry& e : sim.journal().find("SetAnimation")) {
        const host::Vessel* v = sim.find(e.vessel);
        // Only calls by vessels of the target class are counted, but every recorded call is
        // checked, whichever vessel made it.
        if (v && v->className == target.className)
            ++*sets;
        // args: [id,state]
        const char* text = e.args.c_str() + 1;
        // For args "[2,0.5]" the text after the bracket gives id 2, end stops at the comma, and
        // strtod reads 0.5; without a comma the state is taken as 0.
        char* end = nullptr;
        const long id = std::strtol(text, &end, 10);
        const double state = *end == ',' ? std::strtod(end + 1, nullptr) : 0;
        const bool known = v && id >= 0 && static_cast<size_t>(id) < v->animations.size();
        if (!known) {
            found = e.vessel + ": SetAnimation " + e.args + " names an animation the vessel does not have";
            break;
        }
        const auto [low, high] = coveredStates(*v, static_cast<size_t>(id));
        // strtod does not read "null" as a number, so the range test alone would pass it; the
        // extra search treats it as a state out of range.
        if (!(state >= low && state <= high) || e.args.find("null") != std::string::npos) {
            found = e.vessel + ": SetAnimation " + e.args + " sets a state out of its components' range " +
                    number(low) + ".." + number(high);
            break;
        }
    }
    // The journal is emptied whether or not a problem was found, so the next call sees only
    // entries recorded since, and no call is counted twice in *sets.
    sim.journal().clear();
    return found;
}

} // namespace

Outcome checkAnimationComponents(const Target& target) {
    size_t components = 0;
    {
        // The placed vessel lives in its own scope so its simulation is destroyed before the
        // examples open theirs; the reported count comes from this vessel only.
        auto sim = openSimulation(target);
        host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
        sim->run(1);
        std::string problem = vesselProblem(v);
        if (!problem.empty())
            return failed(problem);
        components = v.components.size();
    }
    for (const Example& example : examplesOf(target)) {
        auto sim = openSimulation(target);
        // Each example runs 5 s, and then every vessel of the class in it is checked, not just the
        // first.
        runExample(*sim, example, 5);
        for (host::Vessel* v : vesselsOf(*sim, target)) {
            std::string problem = vesselProblem(*v);
            if (!problem.empty())
                return failed(problem + " in " + fileName(example.scenario));
        }
    }
    return passed(std::to_string(components) + " component" + (components == 1 ? "" : "s") +
                  " on existing meshes and groups, over states within -1..1");
}

Outcome checkAnimationStates(const Target& target) {
    long sets = 0;
    std::string problem;
    {
        auto sim = openSimulation(target);
        // badSetAnimation reads SetAnimation entries from the journal, which needs it kept in
        // memory.
        sim->journal().keepInMemory(true);
        host::Vessel& v = place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0);
        sim->run(2);
        problem = badSetAnimation(*sim, target, &sets);
        if (problem.empty())
            keyTour(*sim, v, [&](const KeyEvent& e) {
                problem = badSetAnimation(*sim, target, &sets);
                if (!problem.empty())
                    problem += " after " + describe(e);
                return problem.empty();
            });
    }
    for (const Example& example : examplesOf(target)) {
        if (!problem.empty())
            break;
        auto sim = openSimulation(target);
        sim->journal().keepInMemory(true);
        // The journal is checked after every frame of a 60 s run, and the run stops at the first
        // problem.
        runExample(*sim, example, 60, [&] {
            problem = badSetAnimation(*sim, target, &sets);
            return problem.empty();
        });
        if (!problem.empty())
            problem += " in " + fileName(example.scenario);
    }
    if (!problem.empty())
        return failed(problem);
    return passed(std::to_string(sets) + " SetAnimation call" + (sets == 1 ? "" : "s") +
                  " within their components' range");
}

} // namespace conformance
