// The cameras of the 3D view: where the eye is and where it looks, for the
// current state of a simulation.
//
// Frame of the drawing ("eye-centred world"): the body frame of the host's
// world (host/frames.h: fixed to the body, y along its north pole) shifted
// so that the eye is at the origin, in metres. The body's radius is
// 6371 km, so positions on it in float would lose centimetres; positions are
// worked out in double on the CPU, made relative to the eye, and only then
// handed to OpenGL in float.
#pragma once

#include <glm/glm.hpp>

namespace host {
class Simulation;
}

namespace view {

enum class CameraMode {
    Cockpit, // the focus vessel's camera offset, direction and aperture as its module sets them
    Orbit,   // outside, turning about the focus vessel (mouse drag and wheel in the live view)
    Ground   // standing on the ground at a fixed place, turning to follow the focus vessel
};

// The orbit camera's place around the focus vessel.
struct OrbitControl {
    double azimuth = 2.4;   // rad, about the local vertical, from the vessel's forward axis towards its right
    double elevation = 0.3; // rad, above the vessel's local horizontal plane
    double distance = 25.0; // m, from the vessel's origin
};

// Where the ground camera stands: chosen once near the focus vessel (when
// `placed` is false) and then kept, so that it stays where it is while the
// vessel moves away.
struct GroundSpot {
    bool placed = false;
    glm::dvec3 bodyPosition{0.0}; // m, body frame (host/frames.h), the eye itself
};

struct ViewCamera {
    CameraMode mode = CameraMode::Orbit;
    glm::dvec3 eye{0.0};                        // m, body frame
    glm::dvec3 forward{0.0, 0.0, 1.0};          // unit, body frame: the centre of the picture
    glm::dvec3 up{0.0, 1.0, 0.0};               // unit, body frame: the top of the picture
    double fovY = 0.7853981633974483;           // rad, full vertical field of view
    double aspect = 4.0 / 3.0;                  // width / height
    double nearPlane = 0.1, farPlane = 20000.0; // m
    // Eye-centred world (see above) to view (OpenGL: x right, y up, looking
    // along -z).
    glm::mat4 viewFromWorld{1.0f};
    glm::mat4 clipFromView{1.0f}; // perspective projection
};

// The camera of a mode for the current state of the simulation. Without a
// focus vessel the cameras look at the first vessel, and without vessels at
// the ground from above. `ground` keeps the ground camera's place between
// frames (null: it is chosen anew each time).
ViewCamera cameraFor(const host::Simulation& sim, CameraMode mode, const OrbitControl& orbit, double aspect,
                     GroundSpot* ground = nullptr);

// Pixel position (x right, y down from the top left, pixel centres at
// n + 0.5) of a body-frame position (m) in a width x height picture of the camera;
// false when it is behind the eye.
bool projectToPixel(const ViewCamera& camera, const glm::dvec3& bodyPosition, int width, int height,
                    glm::dvec2* pixel);

} // namespace view
