// The light of the sky by the sun's height: the sun's own light, the sky's
// ambient light, the sky's colours, the stars and the haze.
#pragma once

#include <glm/glm.hpp>

namespace view {

struct SkyLight {
    glm::vec3 sunColour{0.f};            // light on a surface facing the sun (0 with the sun down)
    glm::vec3 ambientSky{0.f};           // light from the sky on a surface facing up
    glm::vec3 ambientGround{0.f};        // ... on one facing down
    glm::vec3 zenith{0.f}, horizon{0.f}; // the sky's colours overhead and at the horizon (and of the haze)
    glm::vec3 glow{0.f};                 // the sun's disc and its glow
    float stars = 0;                     // 0 by day, 1 at night
    float hazeDensity = 1.0f / 9000.0f;  // 1/m
};

// `sunHeight`: the sine of the sun's elevation above the horizon.
SkyLight skyLight(double sunHeight);

} // namespace view
