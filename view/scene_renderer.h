// The 3D view of a running simulation, drawn with OpenGL 3.3 core from the
// host's state: terrain, sky and sunlight by time of day, every vessel's
// meshes with their animations, attached vessels, spot lights and their
// glows, exhaust sprites, particle streams, then the focus vessel's head-up
// display and the status line. See docs/view.md.
#pragma once

#include <memory>
#include <vector>

#include "view/view_camera.h"

namespace host {
class Simulation;
}

namespace view {

class SceneRenderer {
public:
    // Needs a current OpenGL 3.3 core context (made by the caller), which
    // must stay current for every call and outlive the renderer.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the scene as the camera sees it into the bound framebuffer
    // (width x height pixels) and, when `hud` is true, the focus vessel's
    // head-up display (its module's clbkDrawHUD, painted as the head-up
    // display pictures are) and the status line over it. Calls the module
    // for the head-up display, hence the non-const simulation.
    void draw(host::Simulation& sim, const ViewCamera& camera, int width, int height, bool hud = true);
    // The bound framebuffer's pixels, RGBA, top row first.
    std::vector<unsigned char> readRgba(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace view
