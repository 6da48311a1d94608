/*
 * Registers the --film options of `run` and draws the run's 3D view offscreen for films and
 * snapshots. In a build without the view, FilmOutput only throws when a film or snapshot is asked
 * of it. Otherwise Impl makes the offscreen context and renderer once, at the viewport's size,
 * which applyFilmSize sets from --film-size. draw renders the scene from the chosen camera and
 * returns RGBA pixels. start opens the writer and writes the first frame, frame adds the frames
 * due since, and finish closes it; snapshot may come at any time and shares the context.
 */
#include "film_output.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "host/error.h"
#include "host/simulation.h"
#if !defined(CORVANE_NO_VIEW)
#include "view/film_writer.h"
#include "view/offscreen_context.h"
#include "view/picture.h"
#include "view/scene_renderer.h"
#endif

namespace {

constexpr double kOrbitSizes = 3.5;      // the film's orbit camera stays this many vessel sizes away ...
constexpr double kOrbitNearest = 12.0;   // ... at least this many metres
constexpr double kOrbitFarthest = 120.0; // ... and at most this many

// Only W and H both from 16 to 8192 with nothing after them pass: sscanf returns 2 for "640x480"
// but 3 for "640x480p", as the %c catches the tail, and "8x8" fails the range.
bool parseSize(const std::string& text, unsigned& w, unsigned& h) {
    char tail = 0;
    return std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &tail) == 2 && w >= 16 && h >= 16 && w <= 8192 &&
           h <= 8192;
}

} // namespace

void addFilmOptions(CLI::App& run, FilmSettings& film) {
    run.add_option("--film", film.path,
                   "Film the run offscreen into FILE (.mp4, .mkv, ...; encoded by the ffmpeg command)");
    // A callback rather than a plain option, so cameraGiven records that the camera was chosen;
    // snapshot follows the film's camera only then.
    run.add_option_function<std::string>(
           "--film-camera",
           [&film](const std::string& camera) {
               film.camera = camera;
               film.cameraGiven = true;
           },
           "Camera of the film and the snapshots: cockpit, orbit (around the focus vessel) or ground (default: "
           "orbit)")
        ->check(CLI::IsMember({"cockpit", "orbit", "ground"}));
    run.add_option("--film-size", film.size,
                   "Size of the film's frames, WxH (16 to 8192 pixels each); also the view's size for the "
                   "modules (--viewport)")
        ->check(
            [](const std::string& text) {
                unsigned w, h;
                return parseSize(text, w, h) ? std::string() : "expected WxH, 16 to 8192 pixels each";
            },
            "WxH");
    run.add_option("--film-fps", film.fps, "Frames per second of simulation time in the film")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 240.0));
}

// An empty or invalid size leaves the viewport unchanged.
void applyFilmSize(const FilmSettings& film, host::Options& options) {
    unsigned w, h;
    if (!film.size.empty() && parseSize(film.size, w, h)) {
        options.viewportWidth = w;
        options.viewportHeight = h;
    }
}

#if defined(CORVANE_NO_VIEW)

struct FilmOutput::Impl {
    FilmSettings settings;
};
FilmOutput::FilmOutput(const FilmSettings& settings) : impl(new Impl) {
    impl->settings = settings;
}
FilmOutput::~FilmOutput() = default;
// Throws only when a film path was given; without one the run goes on with no film.
void FilmOutput::start(host::Simulation&) {
    if (!impl->settings.path.empty())
        throw host::Error(
            impl->settings.path +
            ": this build cannot draw the 3D view (it was built without OpenGL), so it makes no films");
}
void FilmOutput::frame(host::Simulation&) {}
void FilmOutput::snapshot(host::Simulation&, const std::string& path, const std::string&) {
    throw host::Error(path + ": this build cannot draw the 3D view (it was built without OpenGL)");
}
int FilmOutput::finish() {
    return 0;
}

#else

struct FilmOutput::Impl {
    FilmSettings settings;
    std::unique_ptr<view::OffscreenContext> context;
    std::unique_ptr<view::SceneRenderer> renderer;
    view::FilmWriter writer;
    bool filming = false;
    double nextFrame = 0; // s of simulation time
    view::GroundSpot ground;
    const void* groundFor = nullptr; // the focus vessel the ground camera was placed for
    int width = 0, height = 0;

    // Runs once, on the first start or snapshot; the viewport's size at that moment fixes the size
    // of every later frame and picture. A context that cannot be made throws its message.
    void ready(host::Simulation& sim) {
        if (context)
            return;
        width = static_cast<int>(sim.settings().viewportWidth);
        height = static_cast<int>(sim.settings().viewportHeight);
        std::string error;
        context = view::OffscreenContext::create(width, height, &error);
        if (!context)
            throw host::Error(error);
        renderer = std::make_unique<view::SceneRenderer>();
    }

    std::vector<unsigned char> draw(host::Simulation& sim, const std::string& camera) {
        view::CameraMode mode = camera == "cockpit"  ? view::CameraMode::Cockpit
                                : camera == "ground" ? view::CameraMode::Ground
                                                     : view::CameraMode::Orbit;
        view::OrbitControl orbit;
        const host::Vessel* focus = sim.focus();
        if (focus)
            orbit.distance = std::clamp(kOrbitSizes * focus->size, kOrbitNearest, kOrbitFarthest);
        // ground is kept between draws, so the ground camera stays where it was placed for as long
        // as the focus is the same vessel; groundFor is only compared, never dereferenced.
        if (groundFor != focus) {
            ground.placed = false; // a new focus: the ground camera goes near it
            groundFor = focus;
        }
        context->bind();
        const view::ViewCamera c = view::cameraFor(sim, mode, orbit, static_cast<double>(width) / height, &ground);
        renderer->draw(sim, c, width, height, true);
        return renderer->readRgba(width, height);
    }
};

FilmOutput::FilmOutput(const FilmSettings& settings) : impl(new Impl) {
    impl->settings = settings;
}

FilmOutput::~FilmOutput() {
    if (impl->context)
        impl->context->bind(); // the renderer's context, current while it goes
    impl->renderer.reset();
}

// Without a film path, filming stays false and frame and finish do nothing. Otherwise the first
// frame is written at once, at the current simulation time.
void FilmOutput::start(host::Simulation& sim) {
    if (impl->settings.path.empty())
        return;
    impl->ready(sim);
    std::string error;
    if (!impl->writer.open(impl->settings.path, impl->width, impl->height, impl->settings.fps, &error))
        throw host::Error(impl->settings.path + ": " + error);
    impl->filming = true;
    impl->nextFrame = sim.time();
    frame(sim);
}

void FilmOutput::frame(host::Simulation& sim) {
    if (!impl->filming)
        return;
    // A frame for every 1/fps of simulation time that has begun; allowing
    // for the rounding of the clock.
    const double period = 1.0 / impl->settings.fps;
    // The 1e-9 lets a clock that reads 0.0399999999 count as having reached 0.04.
    if (sim.time() + 1e-9 < impl->nextFrame)
        return;
    const std::vector<unsigned char> pixels = impl->draw(sim, impl->settings.camera);
    std::string error;
    // Worked: at 25 fps the period is 0.04 s. With nextFrame at 0.04 and a frame ending at 0.10 s,
    // one picture is drawn and written twice, for 0.04 and 0.08, and nextFrame becomes 0.12.
    while (impl->nextFrame <= sim.time() + 1e-9) {
        if (!impl->writer.write(pixels, &error))
            throw host::Error(impl->settings.path + ": " + error);
        impl->nextFrame += period;
    }
}

void FilmOutput::snapshot(host::Simulation& sim, const std::string& path, const std::string& camera) {
    impl->ready(sim);
    std::string chosen = camera;
    if (chosen.empty())
        chosen = impl->settings.cameraGiven ? impl->settings.camera : sim.camera.internal ? "cockpit" : "orbit";
    std::string error;
    if (!view::writePng(impl->draw(sim, chosen), impl->width, impl->height, path, &error))
        throw host::Error(path + ": " + error);
}

int FilmOutput::finish() {
    if (!impl->filming)
        return 0;
    // Cleared before closing, so a second finish returns 0 without closing again, even when this
    // close throws.
    impl->filming = false;
    std::string error;
    if (!impl->writer.close(&error))
        throw host::Error(impl->settings.path + ": " + error);
    return impl->writer.frames();
}

#endif
