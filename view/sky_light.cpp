#include "view/sky_light.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

SkyLight skyLight(double sunHeight) {
    const float s = static_cast<float>(sunHeight);
    // Twilight lasts until the sun is some 6 degrees (sine 0.1) below the
    // horizon; direct sunlight fades in as the disc clears it.
    const float day = smoothstep(-0.1f, 0.12f, s);
    const float sunUp = smoothstep(-0.015f, 0.06f, s);
    const float dusk = std::clamp(1.0f - std::fabs(s) / 0.18f, 0.0f, 1.0f); // around sunset and sunrise
    const float high = smoothstep(0.05f, 0.45f, s);
    SkyLight k;
    k.sunColour = glm::mix(glm::vec3(1.0f, 0.5f, 0.25f), glm::vec3(1.0f, 0.95f, 0.88f), high) * (0.95f * sunUp);
    k.ambientSky = glm::mix(glm::vec3(0.02f, 0.025f, 0.05f), glm::vec3(0.33f, 0.38f, 0.48f), day);
    k.ambientGround = k.ambientSky * 0.45f;
    k.zenith = glm::mix(glm::vec3(0.004f, 0.007f, 0.02f), glm::vec3(0.16f, 0.34f, 0.7f), day);
    k.horizon = glm::mix(glm::vec3(0.02f, 0.03f, 0.06f), glm::vec3(0.62f, 0.73f, 0.86f), day);
    k.horizon = glm::mix(k.horizon, glm::vec3(0.85f, 0.48f, 0.28f), 0.55f * dusk * day);
    k.glow = glm::vec3(1.0f, 0.55f, 0.25f) * (0.9f * dusk * day) + glm::vec3(1.0f, 0.95f, 0.85f) * (0.5f * sunUp);
    k.stars = 1.0f - smoothstep(-0.15f, -0.03f, s);
    return k;
}

} // namespace view
