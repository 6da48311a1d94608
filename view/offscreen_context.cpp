/*
 * Sets up headless OpenGL drawing through EGL. create checks the size, opens a display with
 * openDisplay and selects desktop OpenGL. It makes a 3.3 core context current, without a surface
 * or else with a 1x1 pbuffer, and attaches colour and depth renderbuffers to a framebuffer that
 * receives all drawing. Impl holds every handle, and the destructor releases whatever create
 * managed to make, so each failure path can simply drop the half-built object.
 */
#include "view/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace view {

struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE; // a pbuffer, when the display cannot go without
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

namespace {

// The display of Mesa's surfaceless platform, which needs neither a window
// system nor a graphics card; else the default display.
EGLDisplay openDisplay() {
    // The surfaceless platform is tried only when its client extension is advertised; if its
    // display cannot be initialised, the default display is tried next.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
            return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
        return d;
    return EGL_NO_DISPLAY;
}

} // namespace

OffscreenContext::OffscreenContext() : impl(new Impl) {}

OffscreenContext::~OffscreenContext() {
    // The GL objects belong to the context, so it is made current again before they are deleted,
    // then released before it is destroyed.
    if (impl->context != EGL_NO_CONTEXT) {
        eglMakeCurrent(impl->display, impl->surface, impl->surface, impl->context);
        glDeleteFramebuffers(1, &impl->framebuffer);
        glDeleteRenderbuffers(1, &impl->colour);
        glDeleteRenderbuffers(1, &impl->depth);
        eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(impl->display, impl->context);
    }
    if (impl->surface != EGL_NO_SURFACE)
        eglDestroySurface(impl->display, impl->surface);
    if (impl->display != EGL_NO_DISPLAY)
        eglTerminate(impl->display);
}

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error) {
    // Sets the message and yields a null result; returning it destroys `c` if already made, and
    // its destructor frees what was created so far.
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "cannot draw offscreen: " + what;
        return nullptr;
    };
    // Checked before any EGL call: zero or negative sides and either side above 16384 are refused,
    // while 16384x16384 is accepted.
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return fail("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is outside 1x1..16384x16384 pixels");
    std::unique_ptr<OffscreenContext> c(new OffscreenContext);
    Impl& m = *c->impl;
    m.width = width;
    m.height = height;
    m.display = openDisplay();
    if (m.display == EGL_NO_DISPLAY)
        return fail("no EGL display (is Mesa's EGL installed?)");
    // EGL's current API defaults to OpenGL ES, so desktop OpenGL must be selected before the
    // context is made.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail("EGL has no desktop OpenGL");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Asks for a config that can back a pbuffer with desktop OpenGL; when none matches, count
    // stays 0 and the context is made with no config.
    eglChooseConfig(m.display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    m.context =
        eglCreateContext(m.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (m.context == EGL_NO_CONTEXT)
        return fail("no OpenGL 3.3 core context");
    // Surfaceless where the display allows it; else a small pbuffer that is
    // never drawn into (the framebuffer below is).
    if (!eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m.context)) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        // Only possible when a config was found; without one, m.surface stays EGL_NO_SURFACE and
        // create fails.
        if (count > 0)
            m.surface = eglCreatePbufferSurface(m.display, config, pbufferAttributes);
        if (m.surface == EGL_NO_SURFACE || !eglMakeCurrent(m.display, m.surface, m.surface, m.context))
            return fail("cannot make the OpenGL context current");
    }
    // Colour in RGBA8 and depth in 24 bits, both the full picture size; the framebuffer stays
    // bound and the viewport is set, so drawing can start at once.
    glGenRenderbuffers(1, &m.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the framebuffer is incomplete");
    glViewport(0, 0, width, height);
    return c;
}

int OffscreenContext::width() const {
    return impl->width;
}

int OffscreenContext::height() const {
    return impl->height;
}

// Needed after other code binds another framebuffer or changes the viewport; this context must
// still be the current one.
void OffscreenContext::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
    glViewport(0, 0, impl->width, impl->height);
}

} // namespace view
