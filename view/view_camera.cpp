#include "view/view_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "host/simulation.h"
#include "view/vessel_pose.h"

namespace view {

namespace {

constexpr double kEyeAboveGround = 1.7;     // m: the lowest an outside eye goes above the ground
constexpr double kGroundSpotDistance = 3.0; // vessel sizes from the vessel to the ground camera
constexpr double kGroundSpotMinimum = 30.0; // m, the least distance of the ground camera
constexpr double kGroundFramedSizes = 5.0;  // vessel sizes the ground camera's picture is high
constexpr double kGroundFovMin = 0.05;      // rad, the ground camera's narrowest field of view
constexpr double kGroundFovMax = 0.9;       // rad, its widest
constexpr double kOutsideFov = 0.8;         // rad, the orbit camera's vertical field of view
constexpr double kFarPlane = 60000.0;       // m
constexpr double kCockpitNear = 0.2;        // m
constexpr double kOutsideNear = 0.5;        // m

const host::Vessel* subject(const host::Simulation& sim) {
    if (sim.focus())
        return sim.focus();
    return sim.vesselCount() > 0 ? sim.byIndex(0) : nullptr;
}

// Ground height (m above the mean radius) under a body-frame point.
double groundUnder(const host::Body& body, const glm::dvec3& p) {
    const glm::dvec3 d = localUp(p);
    return body.radius + body.elevation(std::atan2(d.z, d.x), std::asin(std::clamp(d.y, -1.0, 1.0)));
}

// Keeps a body-frame point at least kEyeAboveGround above the ground.
glm::dvec3 aboveGround(const host::Body& body, const glm::dvec3& p) {
    const double floor = groundUnder(body, p) + kEyeAboveGround;
    const double r = glm::length(p);
    return r < floor ? localUp(p) * floor : p;
}

// A unit vector perpendicular to `forward`, as close to `hint` as can be.
glm::dvec3 upFor(const glm::dvec3& forward, const glm::dvec3& hint, const glm::dvec3& fallback) {
    glm::dvec3 u = hint - forward * glm::dot(hint, forward);
    if (glm::length(u) < 1e-6)
        u = fallback - forward * glm::dot(fallback, forward);
    return glm::normalize(u);
}

void finish(ViewCamera& c) {
    // The body frame, like the vessel frame, has x right, y up and z ahead
    // when a vessel is looked at from behind: right = up x forward there.
    const glm::dvec3 right = glm::normalize(glm::cross(c.up, c.forward));
    glm::mat4 v(1.0f);
    for (int i = 0; i < 3; ++i) {
        v[i][0] = static_cast<float>(right[i]);
        v[i][1] = static_cast<float>(c.up[i]);
        v[i][2] = static_cast<float>(-c.forward[i]);
    }
    c.viewFromWorld = v;
    c.clipFromView = glm::perspective(static_cast<float>(c.fovY), static_cast<float>(c.aspect),
                                      static_cast<float>(c.nearPlane), static_cast<float>(c.farPlane));
}

} // namespace

ViewCamera cameraFor(const host::Simulation& sim, CameraMode mode, const OrbitControl& orbit, double aspect,
                     GroundSpot* ground) {
    ViewCamera c;
    c.mode = mode;
    c.aspect = aspect > 0 ? aspect : 4.0 / 3.0;
    c.farPlane = kFarPlane;
    const host::Body& body = sim.body();
    const host::Vessel* v = subject(sim);
    if (!v) {
        // Nothing to look at: the ground at the origin of the map from above.
        c.eye = glm::dvec3(body.radius + 100.0, 0.0, 0.0);
        c.forward = glm::dvec3(-1.0, 0.0, 0.0);
        c.up = glm::dvec3(0.0, 1.0, 0.0);
        c.nearPlane = kOutsideNear;
        finish(c);
        return c;
    }
    const VesselPose pose = vesselPose(body, *v);
    const glm::dvec3 up = localUp(pose.position);
    const glm::dvec3 vesselUp = pose.rotation * glm::dvec3(0, 1, 0);
    const glm::dvec3 vesselAhead = pose.rotation * glm::dvec3(0, 0, 1);
    // The vessel's heading in the local horizontal plane.
    glm::dvec3 aheadLevel = vesselAhead - up * glm::dot(vesselAhead, up);
    if (glm::length(aheadLevel) < 1e-6)
        aheadLevel = -(vesselUp - up * glm::dot(vesselUp, up)); // pointing straight up: its back is ahead
    if (glm::length(aheadLevel) < 1e-6)
        aheadLevel = upFor(up, glm::dvec3(0, 1, 0), glm::dvec3(1, 0, 0));
    aheadLevel = glm::normalize(aheadLevel);
    const glm::dvec3 rightLevel = glm::cross(up, aheadLevel);
    const double size = std::max(v->size, 1.0); // m

    switch (mode) {
    case CameraMode::Cockpit: {
        // The default direction's frame: z along the vessel's camera
        // direction, y as near the vessel's up as can be.
        glm::dvec3 z = glm::length(toGlm(v->cameraDirection)) > 0 ? glm::normalize(toGlm(v->cameraDirection))
                                                                  : glm::dvec3(0, 0, 1);
        glm::dvec3 y = upFor(z, glm::dvec3(0, 1, 0), glm::dvec3(0, 0, -1));
        glm::dvec3 x = glm::cross(y, z);
        // The module's cockpit direction: tilt up by `tilt` (rad), then turn
        // left by `polar` (rad): a target at (x, y, z) in that frame has
        // polar atan2(-x, z) and tilt asin(y / |(x, y, z)|).
        const double p = sim.camera.polar, t = sim.camera.tilt;
        const glm::dvec3 f(-std::sin(p) * std::cos(t), std::sin(t), std::cos(p) * std::cos(t));
        const glm::dvec3 u(std::sin(p) * std::sin(t), std::cos(t), -std::cos(p) * std::sin(t));
        c.eye = pose.toBody(toGlm(v->cameraOffset));
        c.forward = glm::normalize(pose.rotation * (x * f.x + y * f.y + z * f.z));
        c.up = upFor(c.forward, pose.rotation * (x * u.x + y * u.y + z * u.z), vesselUp);
        // The camera's aperture is half the vertical field of view.
        c.fovY = std::clamp(2.0 * sim.camera.aperture, 1e-4, 3.0);
        c.nearPlane = kCockpitNear;
        break;
    }
    case CameraMode::Orbit: {
        const double distance = std::max(orbit.distance, 1.0);
        const double el = std::clamp(orbit.elevation, -1.5, 1.5);
        const glm::dvec3 out =
            std::cos(el) * (std::cos(orbit.azimuth) * aheadLevel + std::sin(orbit.azimuth) * rightLevel) +
            std::sin(el) * up;
        const glm::dvec3 target = pose.position + up * (0.3 * size);
        c.eye = aboveGround(body, target + out * distance);
        c.forward = glm::normalize(target - c.eye);
        c.up = upFor(c.forward, up, aheadLevel);
        c.fovY = kOutsideFov;
        c.nearPlane = kOutsideNear;
        break;
    }
    case CameraMode::Ground: {
        glm::dvec3 spot;
        if (ground && ground->placed) {
            spot = ground->bodyPosition;
        } else {
            const double d = std::max(kGroundSpotDistance * size, kGroundSpotMinimum);
            spot =
                pose.position + d * (std::cos(orbit.azimuth) * aheadLevel + std::sin(orbit.azimuth) * rightLevel);
            spot = localUp(spot) * (groundUnder(body, spot) + kEyeAboveGround);
            if (ground) {
                ground->placed = true;
                ground->bodyPosition = spot;
            }
        }
        const glm::dvec3 target = pose.position + up * (0.3 * size);
        c.eye = spot;
        const double distance = std::max(glm::length(target - spot), 1e-3);
        c.forward = (target - spot) / distance;
        c.up = upFor(c.forward, localUp(spot), aheadLevel);
        // Zooms so that the vessel keeps its size in the picture.
        c.fovY =
            std::clamp(2.0 * std::atan(0.5 * kGroundFramedSizes * size / distance), kGroundFovMin, kGroundFovMax);
        c.nearPlane = kOutsideNear;
        break;
    }
    }
    finish(c);
    return c;
}

bool projectToPixel(const ViewCamera& camera, const glm::dvec3& bodyPosition, int width, int height,
                    glm::dvec2* pixel) {
    const glm::dvec3 rel = bodyPosition - camera.eye;
    const glm::dvec4 clip =
        glm::dmat4(camera.clipFromView) * glm::dmat4(camera.viewFromWorld) * glm::dvec4(rel, 1.0);
    if (clip.w <= 0)
        return false;
    const double nx = clip.x / clip.w, ny = clip.y / clip.w;
    if (pixel)
        *pixel = glm::dvec2((nx + 1.0) * 0.5 * width, (1.0 - ny) * 0.5 * height);
    return true;
}

} // namespace view
