// The head-up display over the view: what the focus vessel's module draws
// in its head-up display callback and the status line that modules write,
// painted as the head-up display pictures are (host/hud/hud.h) into a
// texture laid over the picture.
#pragma once

#include <epoxy/gl.h>
#include <string>
#include <vector>

#include "host/hud/hud.h"

namespace host {
class Simulation;
}

namespace view {

class HudOverlay {
public:
    // Records this frame's head-up display (when `hud` is true) and status
    // line, repaints the texture when they changed, and lays the part drawn
    // on over the bound framebuffer with `program` (bound).
    void draw(host::Simulation& sim, int width, int height, bool hud, GLuint program);
    void release();
    // The message of the last painting failure ("" when none).
    const std::string& problem() const { return lastProblem; }

private:
    std::vector<host::Op> shown; // what the texture holds
    int shownWidth = 0, shownHeight = 0;
    bool empty = true;
    int left = 0, top = 0, right = 0, bottom = 0; // pixels: the part drawn on (right, bottom exclusive)
    GLuint texture = 0, vao = 0;
    std::vector<std::uint32_t> pixels;
    std::string lastProblem;
};

// The drawing calls of a status line along the bottom of a picture: white
// text on a dark translucent band. Nothing for an empty line.
std::vector<host::Op> statusLineOps(const std::string& text, int width, int height);

} // namespace view
