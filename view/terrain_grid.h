// The ground around the eye: a grid of the body's surface with the
// terrain model's heights, finest under the eye and coarser outwards.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "host/world.h"

namespace view {

struct TerrainVertex {
    float position[3]; // m, body frame, from the grid's anchor
    float normal[3];   // unit, body frame
    float ground[2];   // m, east and north on the ground from a point on a 1 km lattice, for the ground's pattern
};

class TerrainGrid {
public:
    // Builds the grid under the eye again when the eye has moved far enough
    // from where it was built (or the body changed); true when it did.
    bool update(const host::Body& body, const glm::dvec3& eye);
    const std::vector<TerrainVertex>& vertices() const { return vertexList; }
    const std::vector<uint32_t>& indices() const { return indexList; }
    // The body-frame point (m) the vertices' positions are relative to.
    const glm::dvec3& anchor() const { return anchorPoint; }

private:
    std::vector<TerrainVertex> vertexList;
    std::vector<uint32_t> indexList;
    glm::dvec3 anchorPoint{0.0};
    glm::dvec3 builtFor{0.0}; // the eye it was built for
    const host::Body* builtBody = nullptr;
    double builtRadius = 0;
};

} // namespace view
