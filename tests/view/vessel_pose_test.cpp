// Mesh groups posed by a vessel's animations as the host's animation model
// defines them: progress from the initial state, parents after their
// children.
#include <gtest/gtest.h>

#include <cmath>

#include "view/vessel_pose.h"

namespace {

TEST(GroupTransforms, ChildMovesByItsOwnTransformThenItsParents) {
    // A crane: the jib (group 0) turns 90 degrees about the vertical through
    // (2, 0, 0) (animation 0, modelled at state 0); the hook (group 1) runs
    // 3 m out along the jib (animation 1, modelled at state 1: run out) and
    // turns with the jib, its parent.
    UINT jibGroups[] = {0}, hookGroups[] = {1};
    MGROUP_ROTATE turn(0, jibGroups, 1, {2, 0, 0}, {0, 1, 0}, static_cast<float>(M_PI / 2));
    MGROUP_TRANSLATE run(0, hookGroups, 1, {3, 0, 0});
    host::Vessel v;
    v.animations.resize(2);
    v.animations[0].initialState = 0;
    v.animations[1].initialState = 1;
    v.components.push_back(std::make_unique<host::AnimationComponent>());
    *v.components[0] = host::AnimationComponent{0, 0.0, 1.0, &turn, nullptr};
    v.components.push_back(std::make_unique<host::AnimationComponent>());
    *v.components[1] = host::AnimationComponent{1, 0.0, 1.0, &run, v.components[0].get()};

    struct Case {
        double turnState, runState;
        int group;
        glm::dvec3 point, expected; // m, vessel frame: as modelled, and posed
    };
    const Case cases[] = {
        // turn  run  group  point       expected
        {0.0, 1.0, 1, {5, 0, 0}, {5, 0, 0}},   // both as modelled
        {0.0, 0.0, 1, {5, 0, 0}, {2, 0, 0}},   // hook drawn in: 3 m back from as modelled
        {0.0, 0.5, 1, {5, 0, 0}, {3.5, 0, 0}}, // half way
        {1.0, 1.0, 0, {5, 0, 0}, {2, 0, -3}},  // jib turned: +x goes to -z about +y
        {1.0, 1.0, 1, {5, 0, 0}, {2, 0, -3}},  // the hook turns with it
        {1.0, 0.0, 1, {5, 0, 0}, {2, 0, 0}},   // drawn in first, then turned: on the axis
        {2.0, -1.0, 1, {5, 0, 0}, {2, 0, 0}},  // states beyond the range hold at its ends
    };
    for (const Case& c : cases) {
        v.animations[0].state = c.turnState;
        v.animations[1].state = c.runState;
        const std::vector<glm::dmat4> t = view::groupTransforms(v, 0, 2);
        ASSERT_EQ(t.size(), 2u);
        const glm::dvec3 posed = glm::dvec3(t[c.group] * glm::dvec4(c.point, 1.0));
        EXPECT_LT(glm::length(posed - c.expected), 1e-6)
            << "turn " << c.turnState << ", run " << c.runState << ", group " << c.group << ": (" << posed.x
            << ", " << posed.y << ", " << posed.z << ")";
    }
    // Another mesh's groups, and groups beyond the count, are left alone.
    EXPECT_EQ(view::groupTransforms(v, 1, 2)[0], glm::dmat4(1.0));
    EXPECT_EQ(view::groupTransforms(v, 0, 1).size(), 1u);
}

} // namespace
