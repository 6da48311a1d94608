// An OpenGL 3.3 core context with a framebuffer to draw into, for a machine
// with no display and no graphics card: EGL on Mesa (surfaceless, else a
// pbuffer), drawing with the software rasteriser when there is nothing
// better.
#pragma once

#include <memory>
#include <string>

namespace view {

class OffscreenContext {
public:
    // A context made current with a width x height colour and depth
    // framebuffer bound; null with a message in *error when none can be made.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const;
    int height() const;
    // Binds the framebuffer again (after other code bound another one).
    void bind();

private:
    OffscreenContext();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace view
