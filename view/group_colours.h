// The colour of a mesh group. Meshes carry no materials, so a group's
// colour comes from its name (wheels are dark rubber, a mark or a rim is
// light, lamps glow, glass is dark blue, ...) and otherwise from its mesh's
// name, so that each kind of vessel keeps its own paint.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace view {

struct GroupColour {
    glm::vec3 albedo{0.6f};  // linear RGB, 0..1, the light it reflects
    glm::vec3 emissive{0.f}; // linear RGB, light of its own
};

GroupColour groupColour(const std::string& meshName, const std::string& groupName);

} // namespace view
