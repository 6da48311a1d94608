/*
 * Builds two ImGui windows inside a frame the caller has begun, so both calls belong between
 * ImGui::NewFrame and ImGui::Render. drawVesselPanel shows the clock, warp, camera and timing
 * figures, then one collapsible section per vessel, with the focus vessel's open by default.
 * drawInputBox shows the simulation's input box and keeps the partly typed answer in the caller's
 * string, because the text field's buffer is rebuilt on every call.
 */
#include "live-view/vessel_panel.h"

#include <imgui.h>

#include <cmath>

#include "host/simulation.h"
#include "live-view/key_map.h"

namespace liveview {

namespace {

double degrees(double rad) {
    return rad * 180.0 / M_PI;
}

// Status angles are radians and are shown in degrees; each list appears only when it is non-empty,
// and TreePop runs only when TreeNode returned true, as ImGui requires.
void vesselDetails(const host::Vessel& v) {
    const VESSELSTATUS2& s = v.status;
    ImGui::Text("%s, %s", v.className.c_str(), v.module ? "module" : "host class");
    ImGui::Text("lng %.5f  lat %.5f  heading %.1f", degrees(s.surf_lng), degrees(s.surf_lat), degrees(s.surf_hdg));
    ImGui::Text("alt %.2f m  speed %.2f m/s  moved %.1f m", s.surf_hgt, v.groundSpeed, v.distance);
    if (!v.animations.empty() && ImGui::TreeNode("animations", "animations (%zu)", v.animations.size())) {
        for (size_t i = 0; i < v.animations.size(); ++i)
            ImGui::Text("%2zu  state %.3f  (%zu components)", i, v.animations[i].state,
                        v.animations[i].components.size());
        ImGui::TreePop();
    }
    if (!v.thrusters.empty() && ImGui::TreeNode("thrusters", "thrusters (%zu)", v.thrusters.size())) {
        for (size_t i = 0; i < v.thrusters.size(); ++i)
            ImGui::Text("%2zu  level %.2f", i, v.thrusters[i]->level);
        ImGui::TreePop();
    }
    if (!v.lights.empty() && ImGui::TreeNode("lights", "lights (%zu)", v.lights.size())) {
        for (size_t i = 0; i < v.lights.size(); ++i)
            ImGui::Text("%2zu  %s  range %.0f m", i, v.lights[i]->IsActive() ? "on " : "off",
                        v.lights[i]->GetRange());
        ImGui::TreePop();
    }
    if (v.engines.main > 0)
        ImGui::Text("main engine %.2f", v.engines.main);
}

} // namespace

void drawVesselPanel(const host::Simulation& sim, const ViewStatus& status) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 460), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    // Begin returns false when the window is collapsed, and End must still be called, so the early
    // return follows it.
    if (!ImGui::Begin("Simulation")) {
        ImGui::End();
        return;
    }
    ImGui::Text("time %.2f s  x%g%s", sim.time(), status.warp, status.paused ? "  PAUSED" : "");
    ImGui::Text("camera %s  focus %s", status.camera, sim.focus() ? sim.focus()->name.c_str() : "none");
    ImGui::Text("%.1f frames/s  draw %.1f ms  step %.2f ms", status.framesPerSecond, status.drawMs,
                status.simulationMs);
    if (status.behind)
        ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.2f, 1.0f), "behind real time: the machine cannot keep up");
    if (!status.lastPicture.empty())
        ImGui::Text("picture: %s", status.lastPicture.c_str());
    if (ImGui::CollapsingHeader("keys")) {
        for (const ViewKey& k : viewKeys())
            ImGui::Text("%-6s %s", k.keyName, k.what);
        ImGui::TextWrapped("Every other key goes to the focus vessel. Orbit camera: drag with the left "
                           "mouse button, wheel for distance.");
    }
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const host::Vessel& v = *sim.byIndex(i);
        // Pushing the index keeps ImGui IDs distinct when two vessels share a name, since the
        // header label is built from the name.
        ImGui::PushID(static_cast<int>(i));
        const bool focus = &v == sim.focus();
        if (ImGui::CollapsingHeader((v.name + (focus ? "  (focus)" : "")).c_str(),
                                    focus ? ImGuiTreeNodeFlags_DefaultOpen : 0))
            vesselDetails(v);
        ImGui::PopID();
    }
    ImGui::End();
}

void drawInputBox(host::Simulation& sim, std::string& typing) {
    // With no box open, leftover text is cleared so that the next box starts empty.
    if (!sim.inputBox.open) {
        typing.clear();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.4f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_Always);
    ImGui::Begin("Input", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted(sim.inputBox.title.c_str());
    char buffer[256] = {};
    // The buffer holds at most 255 characters plus the terminator, and longer text is cut. copy
    // writes no terminator, so the zero-initialised buffer supplies it.
    typing.copy(buffer, sizeof buffer - 1);
    // Focus moves to the field only on the frame the window appears, so typing starts at once
    // without focus being taken back on every frame.
    if (ImGui::IsWindowAppearing())
        ImGui::SetKeyboardFocusHere();
    ImGui::PushItemWidth(-1);
    const bool entered = ImGui::InputText("##answer", buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopItemWidth();
    typing = buffer;
    ImGui::TextDisabled("Enter to answer, Escape to cancel");
    ImGui::End();
    // EnterReturnsTrue makes entered true only on Enter; the answer then goes to the simulation
    // and the text is cleared.
    if (entered) {
        sim.typeIntoInputBox(typing);
        typing.clear();
    }
}

} // namespace liveview
