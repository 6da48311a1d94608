/*
 * Builds a run's event list by comparing successive looks at the simulation. observe keeps a
 * VesselWatch per vessel holding the last animation states, thruster levels, light states, main
 * engine level and parent, and adds a TimelineEvent for each difference; a vessel's first look
 * only records that baseline. Part names come from Labels, filled from a labels file and then from
 * each new vessel's class configuration. Animation stops are back-dated to their last change, so
 * events are appended out of time order and events() sorts them.
 */
#include "host/timeline.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

namespace {

// Two decimals for levels and animation states: 0.6 gives "0.60".
std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// "anim 3", "anims 0-2, 5": ids in rising order.
std::string idList(const char* kind, const std::vector<int>& ids) {
    // Runs are merged only for rising ids, as callers pass them in loop order: {0, 1, 2, 5} with
    // "anim" gives "anims 0-2, 5", a single 3 gives "anim 3".
    std::string out = std::string(kind) + (ids.size() > 1 ? "s " : " ");
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        out += (i ? ", " : "") + std::to_string(ids[i]) + (j > i ? "-" + std::to_string(ids[j]) : "");
        i = j + 1;
    }
    return out;
}

// " (at 0.60)" when every value is the same, " (at 0.00, 1.00)" for up to
// four different ones, else "".
std::string values(const char* word, const std::vector<double>& list) {
    // On an empty list all_of never calls the lambda, so list[0] is not read and the empty check
    // returns "". {0.6, 0.6, 0.6} gives " (at 0.60)", {0, 1} gives " (at 0.00, 1.00)", five
    // different values give "".
    const bool same = std::all_of(list.begin(), list.end(), [&](double v) { return v == list[0]; });
    if (list.empty() || (!same && list.size() > 4))
        return "";
    std::string out = std::string(" (") + word + " ";
    for (size_t i = 0; i < (same ? 1 : list.size()); ++i)
        out += (i ? ", " : "") + fixed(list[i]);
    return out + ")";
}

} // namespace

Labels Labels::load(const std::string& path) {
    return parse(readFile(path), path);
}

Labels Labels::parse(const std::string& text, const std::string& path) {
    Labels labels;
    // Every line is counted, blank and comment lines too, so an error names the line as it stands
    // in the file.
    int number = 0;
    for (const std::string& raw : splitLines(text)) {
        ++number;
        // '#' cuts the rest of the line anywhere, even inside a name; ';' marks a comment only at
        // the start of the trimmed line.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty() || line[0] == ';')
            continue;
        std::vector<std::string> w = words(line);
        Entry e;
        // Four words are needed, so the name has at least one word and an entry's text is never
        // empty; the kind is matched case-sensitively.
        if (w.size() < 4 || (w[1] != "anim" && w[1] != "thruster" && w[1] != "light") ||
            !parseInt(w[2], e.index) || e.index < 0)
            throw Error(path + ":" + std::to_string(number) +
                        ": expected 'VESSEL anim|thruster|light INDEX NAME' with an index of 0 or more");
        e.vessel = w[0];
        e.kind = w[1];
        // The name is the rest of the line after the index, blanks kept. The
        // words end at the same blanks as words() splits at.
        size_t at = 0;
        for (int word = 0; word < 3; ++word) {
            while (at < line.size() && blank(line[at]))
                ++at;
            while (at < line.size() && !blank(line[at]))
                ++at;
        }
        e.text = trim(line.substr(at));
        labels.entries.push_back(e);
    }
    return labels;
}

std::string Labels::find(const std::string& vessel, const std::string& kind, int index) const {
    // First match wins, so among duplicate entries for one part the earliest one, and so a labels
    // file's over a class's, is used.
    for (const Entry& e : entries)
        if (e.vessel == vessel && e.kind == kind && e.index == index)
            return e.text;
    return "";
}

// Entries are keyed by the vessel's name, so vessels with the same name share them and a second
// one adds nothing new.
void Labels::addClassNames(const Vessel& v) {
    if (!v.config)
        return;
    // Indices 0 to 255 can be named (docs/formats.md).
    const size_t most = 256;
    for (const auto& [kind, key] :
         {std::pair<const char*, const char*>{"anim", "Animation"}, {"thruster", "Thruster"}, {"light", "Light"}})
        for (size_t i = 0; i < most; ++i)
            if (const std::string* name = v.config->raw(std::string(key) + "_" + std::to_string(i) + "_Name"))
                if (!name->empty() && find(v.name, kind, static_cast<int>(i)).empty())
                    entries.push_back(Entry{v.name, kind, static_cast<int>(i), *name});
}

void Timeline::add(double time, const std::string& vessel, const std::string& text) {
    list.push_back(TimelineEvent{time, vessel, text});
}

// Labelled parts by their names, the others by their ids.
std::string Timeline::partNames(const std::string& vessel, const char* kind, const std::vector<int>& ids) const {
    std::string out;
    std::vector<int> unnamed;
    for (int id : ids) {
        // With anim 0 named "Legs", ids {0, 1, 2} give "Legs, anims 1-2": named parts first, the
        // rest as one id list.
        std::string name = labels.find(vessel, kind, id);
        if (name.empty())
            unnamed.push_back(id);
        else
            out += (out.empty() ? "" : ", ") + name;
    }
    if (!unnamed.empty())
        out += (out.empty() ? "" : ", ") + idList(kind, unnamed);
    return out;
}

void Timeline::watchAnimations(VesselWatch& w, const std::vector<double>& states, double now) {
    std::vector<int> started;
    std::vector<double> startedFrom;
    std::map<double, std::vector<int>> stopped; // by the time of the last change
    for (size_t i = 0; i < states.size(); ++i) {
        // An animation not watched yet, on the vessel's first look or added later, only records
        // its state and gives no event.
        if (i >= w.animations.size()) {
            AnimationWatch fresh;
            fresh.state = states[i];
            w.animations.push_back(fresh);
            continue;
        }
        AnimationWatch& a = w.animations[i];
        // A change while not moving is a start, with from the last state before it; further
        // changes while moving only move lastChange on.
        if (states[i] != a.state) {
            if (!a.moving) {
                a.moving = true;
                a.from = a.state;
                started.push_back(static_cast<int>(i));
                startedFrom.push_back(a.from);
            }
            a.state = states[i];
            a.lastChange = now;
        } else if (a.moving && now - a.lastChange >= settle) {
            a.moving = false;
            stopped[a.lastChange].push_back(static_cast<int>(i));
        }
    }
    if (!started.empty())
        add(now, w.name, partNames(w.name, "anim", started) + " started" + values("from", startedFrom));
    for (const auto& [time, ids] : stopped)
        stopEvent(w, time, ids);
}

void Timeline::stopEvent(const VesselWatch& w, double time, const std::vector<int>& ids) {
    std::vector<double> at;
    for (int id : ids)
        at.push_back(w.animations[id].state);
    add(time, w.name, partNames(w.name, "anim", ids) + " stopped" + values("at", at));
}

void Timeline::observe(const Simulation& sim) {
    const double now = sim.time();
    const Vessel* focused = sim.focus();
    const std::string focusName = focused ? focused->name : "";
    // The first look always notes the focus; later looks only when the focused vessel's name
    // differs, with "takes the focus" when one was held before.
    if (!started || focusName != focus) {
        if (focused)
            add(now, focusName,
                started && !focus.empty() ? "takes the focus (from " + focus + ")" : "has the focus");
        else
            add(now, "", "no vessel has the focus");
        focus = focusName;
    }

    for (VesselWatch& w : watched)
        w.seen = false;
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const Vessel& v = *sim.byIndex(i);
        // A vessel is matched by address and name together, so a renamed vessel, or a new one at a
        // freed address, reads as deleted and created.
        auto it = std::find_if(watched.begin(), watched.end(),
                               [&](const VesselWatch& w) { return w.handle == &v && w.name == v.name; });
        const bool fresh = it == watched.end();
        if (fresh) {
            watched.push_back(VesselWatch{});
            // push_back can move the elements, so the iterator is taken anew instead of kept from
            // find_if.
            it = watched.end() - 1;
            it->name = v.name;
            it->handle = &v;
            labels.addClassNames(v);
            // On the first look every vessel is part of the starting point and gets no "created"
            // event.
            if (started)
                add(now, v.name, "created");
        }
        VesselWatch& w = *it;
        w.seen = true;

        std::vector<double> states;
        for (const Animation& a : v.animations)
            states.push_back(a.state);
        watchAnimations(w, states, now);

        // Thrusters and lights: on and off, grouped per vessel and look.
        std::vector<int> on, off;
        std::vector<double> onLevels;
        for (size_t k = 0; k < v.thrusters.size(); ++k) {
            double level = v.thrusters[k]->level;
            // Only thrusters already watched are compared, so a first look just stores levels; on
            // means a level above 0.
            if (k < w.thrusters.size() && (w.thrusters[k] > 0) != (level > 0)) {
                (level > 0 ? on : off).push_back(static_cast<int>(k));
                if (level > 0)
                    onLevels.push_back(level);
            }
            if (k < w.thrusters.size())
                w.thrusters[k] = level;
            else
                w.thrusters.push_back(level);
        }
        if (!on.empty())
            add(now, v.name, partNames(v.name, "thruster", on) + " on" + values("level", onLevels));
        if (!off.empty())
            add(now, v.name, partNames(v.name, "thruster", off) + " off");
        on.clear();
        off.clear();
        for (size_t k = 0; k < v.lights.size(); ++k) {
            bool active = v.lights[k]->IsActive();
            if (k < w.lights.size() && w.lights[k] != active)
                (active ? on : off).push_back(static_cast<int>(k));
            if (k < w.lights.size())
                w.lights[k] = active;
            else
                w.lights.push_back(active);
        }
        if (!on.empty())
            add(now, v.name, partNames(v.name, "light", on) + " on");
        if (!off.empty())
            add(now, v.name, partNames(v.name, "light", off) + " off");

        const double engine = v.engines.main;
        // A fresh vessel is skipped since its watch starts at engine 0 and would report an engine
        // already burning as lit.
        if (!fresh && (w.engine > 0) != (engine > 0))
            add(now, v.name,
                engine > 0 ? "main engine lit (level " + fixed(engine) + ")" : "main engine shut down");
        w.engine = engine;

        std::string parent;
        for (const auto& a : v.attachments)
            if (a->toParent && a->mate)
                parent = a->mate->owner->name;
        if (!fresh && parent != w.parent) {
            if (w.parent.empty())
                add(now, v.name, "attached to " + parent);
            else if (parent.empty())
                add(now, v.name, "released from " + w.parent);
            else
                add(now, v.name, "moved from " + w.parent + " to " + parent);
        }
        w.parent = parent;
    }
    // Vessels not met in this look have left the simulation; erase returns the next element, so
    // the loop continues from there.
    for (auto it = watched.begin(); it != watched.end();) {
        if (it->seen) {
            ++it;
            continue;
        }
        add(now, it->name, "deleted");
        it = watched.erase(it);
    }
    started = true;
}

void Timeline::finish(const Simulation& sim) {
    for (VesselWatch& w : watched) {
        std::map<double, std::vector<int>> stopped;
        for (size_t i = 0; i < w.animations.size(); ++i) {
            AnimationWatch& a = w.animations[i];
            // An animation that changed in the last frame has lastChange equal to the time and
            // stays moving; the others stop at their last change, grouped as in watchAnimations.
            if (a.moving && a.lastChange < sim.time()) {
                a.moving = false;
                stopped[a.lastChange].push_back(static_cast<int>(i));
            }
        }
        for (const auto& [time, ids] : stopped)
            stopEvent(w, time, ids);
    }
    std::string names;
    for (size_t i = 0; i < sim.vesselCount(); ++i)
        names += (i ? ", " : "") + sim.byIndex(i)->name;
    add(sim.time(), "", "the run ends with " + (names.empty() ? std::string("no vessels") : names));
}

std::vector<TimelineEvent> Timeline::events() const {
    // A copy is sorted so list keeps the order of adding; stable_sort keeps that order among equal
    // times, such as a start and a focus event at one moment.
    std::vector<TimelineEvent> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
    return sorted;
}

} // namespace host
