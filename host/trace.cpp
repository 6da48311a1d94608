/*
 * Writes a run's trace as JSON lines to out, each object carrying its time t; with out null both
 * calls do nothing. names writes a body line and, for each vessel with any named part, a names
 * line. frame writes a status line whenever the debug buffer's text changes and, on every
 * `every`-th frame, one line per vessel and a camera line. The member line is reused as the buffer
 * for each line, and angles go out in degrees.
 */
#include "host/trace.h"

#include <cmath>
#include <cstring>

#include "host/journal.h"
#include "host/simulation.h"
#include "host/timeline.h"

namespace host {

namespace {

// Radians to degrees for the trace: pi/2 gives 90.
std::string degrees(double rad) {
    return jsonNumber(rad * 180.0 / M_PI);
}

} // namespace

void TraceWriter::names(const Simulation& sim, const Labels& labels) {
    if (!out)
        return;
    line = "{\"t\":" + jsonNumber(sim.time()) + ",\"body\":{\"name\":" + jsonString(sim.body().name) +
           ",\"radius\":" + jsonNumber(sim.body().radius) + "}}\n";
    std::fputs(line.c_str(), out);
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const std::string& vessel = sim.byIndex(i)->name;
        line = "{\"t\":" + jsonNumber(sim.time()) + ",\"names\":{\"vessel\":" + jsonString(vessel);
        bool any = false;
        for (const auto& [kind, field] : {std::pair<const char*, const char*>{"anim", "anims"},
                                          {"thruster", "thrusters"},
                                          {"light", "lights"}}) {
            line += std::string(",\"") + field + "\":{";
            bool first = true;
            for (const Labels::Entry& e : labels.entries)
                if (e.vessel == vessel && e.kind == kind && labels.find(vessel, kind, e.index) == e.text) {
                    line += (first ? "\"" : ",\"") + std::to_string(e.index) + "\":" + jsonString(e.text);
                    first = false;
                    any = true;
                }
            line += "}";
        }
        line += "}}\n";
        // A vessel without any named part gets no names line at all.
        if (any)
            std::fputs(line.c_str(), out);
    }
}

void TraceWriter::frame(const Simulation& sim, long frameIndex) {
    if (!out)
        return;
    const std::string t = jsonNumber(sim.time());
    // strnlen stops at the buffer's size, so text filling the whole buffer without a terminating
    // zero is still bounded.
    std::string status(sim.debugBuffer, strnlen(sim.debugBuffer, sizeof sim.debugBuffer));
    // Status changes are checked on every frame, before the `every` test, so none is lost between
    // sampled frames.
    if (status != lastStatus) {
        line = "{\"t\":" + t + ",\"status\":" + jsonString(status) + "}\n";
        std::fputs(line.c_str(), out);
        lastStatus = status;
    }
    // With every at 10, frames 0, 10, 20 and so on are written.
    if (frameIndex % every != 0)
        return;
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const Vessel& v = *sim.byIndex(i);
        const VESSELSTATUS2& s = v.status;
        line = "{\"t\":" + t + ",\"vessel\":" + jsonString(v.name) + ",\"lng\":" + degrees(s.surf_lng) +
               ",\"lat\":" + degrees(s.surf_lat) + ",\"heading\":" + degrees(s.surf_hdg) +
               ",\"alt\":" + jsonNumber(s.surf_hgt) + ",\"arot\":[" + degrees(s.arot.x) + "," + degrees(s.arot.y) +
               "," + degrees(s.arot.z) + "],\"speed\":" + jsonNumber(v.surfaceSpeed) +
               ",\"distance\":" + jsonNumber(v.distance);
        line += ",\"anims\":[";
        for (size_t a = 0; a < v.animations.size(); ++a)
            line += (a ? "," : "") + jsonNumber(v.animations[a].state);
        line += "],\"angles\":[";
        for (size_t a = 0; a < v.animations.size(); ++a) {
            line += a ? ",[" : "[";
            bool first = true;
            // Only rotating components give an angle, so an animation's list can be shorter than
            // its components, or empty.
            for (const AnimationComponent* c : v.animations[a].components)
                if (c->transform && c->transform->type == MGROUP_TRANSFORM::ROTATE) {
                    line += (first ? "" : ",") +
                            degrees(componentAngle(*c, v.animations[a].state, v.animations[a].initialState));
                    first = false;
                }
            line += "]";
        }
        line += "],\"lights\":[";
        for (size_t l = 0; l < v.lights.size(); ++l)
            line += std::string(l ? "," : "") + "{\"on\":" + (v.lights[l]->IsActive() ? "true" : "false") +
                    ",\"intensity\":" + jsonNumber(v.lights[l]->GetIntensity()) + "}";
        line += "],\"thrusters\":[";
        for (size_t k = 0; k < v.thrusters.size(); ++k)
            line += (k ? "," : "") + jsonNumber(v.thrusters[k]->level);
        line += "],\"engine\":" + jsonNumber(v.engines.main);
        std::string parent;
        // The last attachment that leads to a parent names it, as in the timeline.
        for (const auto& a : v.attachments)
            if (a->toParent && a->mate)
                parent = a->mate->owner->name;
        if (!parent.empty())
            line += ",\"attachedTo\":" + jsonString(parent);
        if (sim.focus() == &v)
            line += ",\"focus\":true";
        line += "}\n";
        std::fputs(line.c_str(), out);
    }
    const CameraState& c = sim.camera;
    // The camera line appears only when the camera is on a vessel.
    if (c.vessel) {
        const Vessel* cv = static_cast<const Vessel*>(c.vessel);
        line = "{\"t\":" + t + ",\"camera\":{\"vessel\":" + jsonString(cv->name) +
               ",\"internal\":" + (c.internal ? "true" : "false") + ",\"aperture\":" + degrees(c.aperture) +
               ",\"polar\":" + degrees(c.polar) + ",\"tilt\":" + degrees(c.tilt) + "}}\n";
        std::fputs(line.c_str(), out);
    }
}

} // namespace host
