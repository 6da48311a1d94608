/*
 * Converts host vectors and matrices to glm, and works out vessel poses, animated group
 * transforms, the sun's direction and the local vertical in the body frame. groupTransforms walks
 * the vessel's animation components and composes each one with its parents' transforms through a
 * memo. It then applies the result to every group of the chosen mesh that the component names.
 */
#include "view/vessel_pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

namespace view {

glm::dvec3 toGlm(const VECTOR3& v) {
    return {v.x, v.y, v.z};
}

glm::dmat3 toGlm(const host::Mat3& m) {
    glm::dmat3 g;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g[col][row] = m.m[row][col]; // glm is column-major
    return g;
}

VesselPose vesselPose(const host::Body& body, const host::Vessel& vessel) {
    return {toGlm(body.bodyPosition(vessel.status)), toGlm(host::attitudeMatrix(vessel.status.arot))};
}

namespace {

// A component's own transform, vessel frame.
glm::dmat4 ownTransform(const host::AnimationComponent& c, const host::Animation& a) {
    const MGROUP_TRANSFORM* t = c.transform;
    if (t->type == MGROUP_TRANSFORM::ROTATE) {
        const auto* r = static_cast<const MGROUP_ROTATE*>(t);
        const double angle = host::componentAngle(c, a.state, a.initialState); // rad
        const glm::dvec3 axis = toGlm(r->axis);
        // A zero axis cannot be normalised, so a zero axis and a zero angle both leave the groups
        // as modelled.
        if (angle == 0.0 || glm::length(axis) == 0.0)
            return glm::dmat4(1.0);
        const glm::dvec3 ref = toGlm(r->ref);
        // Moving ref to the origin, turning, and moving back gives a turn about the axis through
        // ref.
        return glm::translate(glm::dmat4(1.0), ref) * glm::rotate(glm::dmat4(1.0), angle, glm::normalize(axis)) *
               glm::translate(glm::dmat4(1.0), -ref);
    }
    if (t->type == MGROUP_TRANSFORM::TRANSLATE) {
        const auto* s = static_cast<const MGROUP_TRANSLATE*>(t);
        // For example, a shift of (0, 0, 2) m at progress 0.75, with an initial progress of 0.25,
        // moves the groups 1 m along z.
        const double f = host::componentProgress(c, a.state) - host::componentProgress(c, a.initialState);
        return glm::translate(glm::dmat4(1.0), toGlm(s->shift) * f);
    }
    return glm::dmat4(1.0);
}

} // namespace

std::vector<glm::dmat4> groupTransforms(const host::Vessel& vessel, unsigned meshIndex, size_t groupCount) {
    std::vector<glm::dmat4> out(groupCount, glm::dmat4(1.0));
    std::unordered_map<const host::AnimationComponent*, glm::dmat4> whole; // with the parents' transforms
    // A component's transform including its ancestors'. Parents are added
    // before their children, and the host refuses cycles, so the walk ends.
    auto total = [&](const host::AnimationComponent* c, auto& self) -> glm::dmat4 {
        // Each component's total is worked out only once, so components that share a parent reuse
        // it.
        auto found = whole.find(c);
        if (found != whole.end())
            return found->second;
        glm::dmat4 m(1.0);
        if (c->transform && c->anim < vessel.animations.size())
            m = ownTransform(*c, vessel.animations[c->anim]);
        if (c->parent)
            m = self(c->parent, self) * m;
        whole.emplace(c, m);
        return m;
    };
    for (const auto& c : vessel.components) {
        const MGROUP_TRANSFORM* t = c->transform;
        if (!t || t->mesh != meshIndex || !t->grp || t->ngrp == 0)
            continue;
        const glm::dmat4 m = total(c.get(), total);
        // Later components multiply on the left, so they act after earlier ones. Group indices at
        // or past groupCount are skipped.
        for (UINT i = 0; i < t->ngrp; ++i)
            if (t->grp[i] < groupCount)
                out[t->grp[i]] = m * out[t->grp[i]];
    }
    return out;
}

glm::dvec3 sunDirection(const host::Body& body, double t) {
    // Body-to-global is R(t); the sun lies along -x from the body's centre
    // in the global frame.
    return glm::transpose(toGlm(body.rotation(t))) * glm::dvec3(-1.0, 0.0, 0.0);
}

glm::dvec3 localUp(const glm::dvec3& bodyPoint) {
    const double r = glm::length(bodyPoint);
    // The origin has no vertical, so +y is returned there.
    return r > 0 ? bodyPoint / r : glm::dvec3(0.0, 1.0, 0.0);
}

} // namespace view
