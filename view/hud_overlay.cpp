/*
 * Turns the frame's head-up display and status line into drawing operations, paints them into
 * pixels on the CPU and shows them as a texture over the scene. statusLineOps builds the band and
 * text. HudOverlay::draw appends them after the module's operations, repaints only when the list
 * or picture size changes, and keeps the box of painted pixels so only that part is drawn. release
 * must run while the same context is current.
 */
#include "view/hud_overlay.h"

#include <algorithm>
#include <cstring>

#include "host/hud/focus_hud.h"
#include "host/simulation.h"

namespace view {

namespace {

constexpr int kStatusBand = 22;               // pixels, height of the status line's band
constexpr DWORD kStatusBackdrop = 0x99000000; // 0xAABBGGRR: black at 60 % opacity
constexpr DWORD kStatusText = 0x00e0f0ff;     // opaque, RGB (255, 240, 224)

// The status band's brush, kept at namespace scope so the pointer stored in each operation stays
// valid for the whole run.
const cvapi::Brush statusBrush{};

} // namespace

std::vector<host::Op> statusLineOps(const std::string& text, int width, int height) {
    std::vector<host::Op> ops;
    if (text.empty())
        return ops;
    host::Op brush;
    brush.kind = host::OpKind::SelectBrush;
    brush.brush = &statusBrush;
    brush.colour = kStatusBackdrop;
    ops.push_back(brush);
    host::Op pen; // none: the band has no outline
    pen.kind = host::OpKind::SelectPen;
    ops.push_back(pen);
    host::Op band;
    band.kind = host::OpKind::DrawRectangle;
    band.x0 = 0;
    // The band covers the bottom kStatusBand rows: at a height of 720 it spans rows 698 to 719,
    // and the text starts 3 rows lower, at row 701.
    band.y0 = height - kStatusBand;
    band.x1 = width;
    band.y1 = height;
    ops.push_back(band);
    host::Op colour;
    colour.kind = host::OpKind::SetTextColour;
    colour.colour = kStatusText;
    ops.push_back(colour);
    host::Op line;
    line.kind = host::OpKind::PutText;
    line.x0 = 6;
    line.y0 = height - kStatusBand + 3;
    line.text = text;
    ops.push_back(line);
    return ops;
}

void HudOverlay::draw(host::Simulation& sim, int width, int height, bool hud, GLuint program) {
    host::RecordingSketchpad pad;
    if (hud)
        host::recordFocusHud(sim, width, height, pad);
    std::vector<host::Op> ops = pad.ops();
    const std::vector<host::Op> status = statusLineOps(
        std::string(sim.debugBuffer, strnlen(sim.debugBuffer, sizeof sim.debugBuffer)), width, height);
    if (!ops.empty()) {
        // The status line's own pen and brush, whatever the module left selected.
        ops.insert(ops.end(), status.begin(), status.end());
    } else {
        ops = status;
    }
    // Made on the first draw; the VAO gets no attribute arrays, so the overlay program receives no
    // vertex inputs from it.
    if (!texture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenVertexArrays(1, &vao);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // `shown` is updated even when painting then fails, so a list that fails is not painted again
    // each frame until something changes.
    if (width != shownWidth || height != shownHeight || !host::sameOps(ops, shown)) {
        shown = ops;
        shownWidth = width;
        shownHeight = height;
        empty = ops.empty();
        if (!empty) {
            std::string message;
            if (host::paintPixels(ops, width, height, &pixels, &message)) {
                lastProblem.clear();
                // 0xAARRGGBB words: BGRA bytes in reversed order.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                             pixels.data());
                // Only the part drawn on is laid over the view.
                left = width, top = height, right = 0, bottom = 0;
                for (int y = 0; y < height; ++y) {
                    const std::uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
                    for (int x = 0; x < width; ++x)
                        if (row[x] >> 24) {
                            left = std::min(left, x);
                            right = std::max(right, x + 1);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y + 1);
                        }
                }
                empty = right <= left;
            } else {
                lastProblem = message;
                empty = true;
            }
        }
    }
    if (empty)
        return;
    // The box as fractions of the picture: left 0, top 698, right 1280 and bottom 720 in a
    // 1280x720 picture give (0, 0.969, 1, 1).
    glUniform4f(glGetUniformLocation(program, "area"), float(left) / width, float(top) / height,
                float(right) / width, float(bottom) / height);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Deletes the texture and VAO and zeroes both handles, so a later draw makes new ones.
void HudOverlay::release() {
    if (texture) {
        glDeleteTextures(1, &texture);
        glDeleteVertexArrays(1, &vao);
        texture = vao = 0;
    }
}

} // namespace view
