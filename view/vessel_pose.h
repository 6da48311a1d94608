// Where a vessel and each of its mesh groups are in the body frame, as the
// host's world and animation models define them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "host/world.h"

namespace view {

glm::dvec3 toGlm(const VECTOR3& v);
glm::dmat3 toGlm(const host::Mat3& m);

// A vessel's place: vessel frame to body frame.
struct VesselPose {
    glm::dvec3 position{0.0}; // m, body frame, the vessel's origin
    glm::dmat3 rotation{1.0}; // vessel-to-body rotation
    glm::dvec3 toBody(const glm::dvec3& vesselPoint) const { return position + rotation * vesselPoint; }
};
VesselPose vesselPose(const host::Body& body, const host::Vessel& vessel);

// The transform of every group of the vessel's mesh `meshIndex` (vessel
// frame to vessel frame, `groupCount` entries), as the vessel's animations
// pose them: a component turns (about its axis through its reference
// point) or shifts its groups by its progress at the animation's state less
// its progress at the animation's initial state, which the mesh shows as
// modelled; a component with a parent is moved by its parent's transform
// after its own. A group moved by several components takes them in the
// order they were added. Groups no component moves keep the identity.
std::vector<glm::dmat4> groupTransforms(const host::Vessel& vessel, unsigned meshIndex, size_t groupCount);

// Unit direction from the body towards the sun at simulation time t (s),
// body frame. The sun is at the global origin, far enough for its
// direction to be the same everywhere on the body.
glm::dvec3 sunDirection(const host::Body& body, double t);

// The local vertical (unit, away from the body's centre) at a body-frame
// point.
glm::dvec3 localUp(const glm::dvec3& bodyPoint);

} // namespace view
