#include "live-view/live_window.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/key_script.h"
#include "host/simulation.h"
#include "live-view/frame_pacer.h"
#include "live-view/key_map.h"
#include "live-view/keyboard_router.h"
#include "live-view/vessel_panel.h"
#include "view/picture.h"
#include "view/scene_renderer.h"

namespace liveview {

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Processor time of the whole process, s: the software rasteriser's threads
// count too, so that this shows what a frame costs on a machine that is not
// shared, where the real time measured here may be stretched by other work.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const char* cameraName(view::CameraMode mode) {
    switch (mode) {
    case view::CameraMode::Cockpit:
        return "cockpit";
    case view::CameraMode::Orbit:
        return "orbit";
    default:
        return "ground";
    }
}

} // namespace

view::CameraMode cameraNamed(const std::string& name, view::CameraMode otherwise) {
    if (name == "cockpit")
        return view::CameraMode::Cockpit;
    if (name == "orbit")
        return view::CameraMode::Orbit;
    return name == "ground" ? view::CameraMode::Ground : otherwise;
}

namespace {

view::CameraMode nextCamera(view::CameraMode mode) {
    switch (mode) {
    case view::CameraMode::Cockpit:
        return view::CameraMode::Orbit;
    case view::CameraMode::Orbit:
        return view::CameraMode::Ground;
    default:
        return view::CameraMode::Cockpit;
    }
}

// SDL with its window and GL context, and ImGui on them; undone in reverse.
struct WindowSystem {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;

    explicit WindowSystem(const WindowSettings& s) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw host::Error(std::string("no display to open a window on (") + SDL_GetError() +
                              "); `corvane run --film` draws without one");
        // Without a display SDL falls back on drivers that show nothing: a
        // window there could be neither seen nor closed. Only when asked for
        // by name (SDL_VIDEODRIVER) are they taken.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_Quit();
            throw host::Error("no display to open a window on (set DISPLAY); `corvane run --film` "
                              "draws without one");
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                  s.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window)
            fail("cannot open a window");
        gl = SDL_GL_CreateContext(window);
        if (!gl)
            fail("no OpenGL 3.3 core context");
        SDL_GL_MakeCurrent(window, gl);
        // The pacing is ours: a drawing waits for no vertical blank.
        SDL_GL_SetSwapInterval(0);
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // no imgui.ini left in the current folder
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window, gl);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        imgui = true;
    }
    ~WindowSystem() { close(); }
    void close() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl)
            SDL_GL_DeleteContext(gl);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        imgui = false;
        gl = nullptr;
        window = nullptr;
    }
    [[noreturn]] void fail(const char* what) {
        std::string message = std::string(what) + " (" + SDL_GetError() + ")";
        close();
        throw host::Error(message);
    }
};

std::string picturePath(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty() || dir == ".")
        return name;
    return dir + "/" + name;
}

// Smooths a figure that is measured every drawing, for the panel.
struct Smoothed {
    double value = 0;
    void add(double sample) { value = value == 0 ? sample : value + 0.05 * (sample - value); }
};

} // namespace

WindowReport runWindow(host::Simulation& sim, host::KeyScript* keys, const WindowSettings& settings) {
    WindowSystem system(settings);
    view::SceneRenderer renderer;
    KeyboardRouter keyboard;
    // At most a fifth of a second of simulation between two drawings.
    const double frameSeconds = sim.settings().dt;
    FramePacer pacer(frameSeconds, std::max(1, static_cast<int>(std::ceil(0.2 / frameSeconds))));
    view::OrbitControl orbit;
    view::GroundSpot ground;
    view::CameraMode camera = settings.camera;
    bool panel = settings.panel, hud = true, paused = false, quit = false, dragging = false;
    int stepsWanted = 0, pictureCount = 0, framesOwed = 0;
    bool scriptApplied = false; // the key script is applied for the next frame already
    std::string typing, shownTitle;
    std::deque<SDL_Event> carried; // events left for the next drawing
    ViewStatus status;
    Smoothed fps, drawMs, simulationMs;
    WindowReport report;

    auto writePicture = [&](const std::string& path, int w, int h) {
        std::string error;
        if (view::writePng(renderer.readRgba(w, h), w, h, path, &error))
            status.lastPicture = path;
        else
            sim.warn("picture: " + error);
    };

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start, lastDrawn = start, lastBehind = start - std::chrono::seconds(10);
    while (!quit) {
        std::vector<std::string> pictures;                       // F8's, to write once drawn
        std::vector<host::KeyScript::SnapshotRequest> snapshots; // the key script's, likewise
        // The panel's toolkit sees which keys are down once per drawing: a
        // key that goes down and up between two drawings (Enter typed
        // quickly) would pass it by. Its going up waits for the next drawing.
        std::vector<SDL_Scancode> wentDown;
        SDL_Event e;
        auto nextEvent = [&] {
            if (carried.empty())
                return SDL_PollEvent(&e) != 0;
            e = carried.front();
            carried.pop_front();
            return true;
        };
        while (nextEvent()) {
            if (e.type == SDL_KEYUP &&
                std::find(wentDown.begin(), wentDown.end(), e.key.keysym.scancode) != wentDown.end()) {
                carried.push_front(e);
                break;
            }
            if (e.type == SDL_KEYDOWN)
                wentDown.push_back(e.key.keysym.scancode);
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    keyboard.releaseAll(sim);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const ViewCommand command = viewCommandOf(e.key.keysym.scancode);
                if (command == ViewCommand::None) {
                    keyboard.key(sim, e.key.keysym.scancode, down, e.key.repeat != 0);
                    break;
                }
                if (!down || e.key.repeat)
                    break;
                switch (command) {
                case ViewCommand::Quit:
                    if (sim.inputBox.open)
                        sim.inputBox = host::InputBox{};
                    else
                        quit = true;
                    break;
                case ViewCommand::TogglePanel:
                    panel = !panel;
                    break;
                case ViewCommand::NextFocus:
                    if (sim.vesselCount() > 0) {
                        size_t i = 0;
                        while (i < sim.vesselCount() && sim.byIndex(i) != sim.focus())
                            ++i;
                        sim.setFocus(sim.byIndex((i + 1) % sim.vesselCount()));
                        ground.placed = false;
                    }
                    break;
                case ViewCommand::NextCamera:
                    camera = nextCamera(camera);
                    ground.placed = false;
                    break;
                case ViewCommand::TogglePause:
                    paused = !paused;
                    break;
                case ViewCommand::SingleStep:
                    if (paused)
                        ++stepsWanted;
                    break;
                case ViewCommand::Slower:
                    sim.setWarp(std::max(0.1, sim.settings().warp / 10.0));
                    break;
                case ViewCommand::Faster:
                    sim.setWarp(std::min(1000.0, sim.settings().warp * 10.0));
                    break;
                case ViewCommand::Picture: {
                    char name[64];
                    std::snprintf(name, sizeof name, "view-%03d.png", ++pictureCount);
                    pictures.push_back(name);
                    break;
                }
                case ViewCommand::ToggleHud:
                    hud = !hud;
                    break;
                case ViewCommand::None:
                    break;
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !ImGui::GetIO().WantCaptureMouse)
                    dragging = true;
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    dragging = false;
                break;
            case SDL_MOUSEMOTION:
                if (dragging) {
                    // A drag across the whole window turns the camera half a
                    // turn round the vessel.
                    int w = 1, h = 1;
                    SDL_GetWindowSize(system.window, &w, &h);
                    orbit.azimuth += M_PI * e.motion.xrel / std::max(1, w);
                    orbit.elevation += M_PI * e.motion.yrel / std::max(1, h);
                    orbit.elevation = std::clamp(orbit.elevation, -1.5, 1.5);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (!ImGui::GetIO().WantCaptureMouse)
                    orbit.distance = std::clamp(orbit.distance * std::pow(0.9, e.wheel.y), 2.0, 5000.0);
                break;
            }
        }

        // The simulation: the frames real time calls for.
        const Clock::time_point now = Clock::now();
        int due = pacer.framesDue(secondsBetween(last, now)) + framesOwed;
        framesOwed = 0;
        last = now;
        if (paused) {
            due = stepsWanted;
            stepsWanted = 0;
        }
        double frameTime = 0, frameCpuTime = 0; // s, in the frames run now
        int ran = 0;
        while (ran < due && !quit) {
            if (keys && !scriptApplied) {
                keys->apply(sim, sim.time());
                // As in a run: the head-up display pictures and the
                // snapshots show the moment before the frame. A snapshot
                // is drawn before the frame runs, the frames still due
                // after it.
                for (const std::string& name : keys->pictures()) {
                    std::string error, path = picturePath(settings.picturesDir, name);
                    if (!settings.hudPicture)
                        sim.warn(path + ": this build cannot paint head-up display pictures");
                    else if (settings.hudPicture(sim, path, &error))
                        status.lastPicture = path;
                    else
                        sim.warn(path + ": " + error);
                }
                if (!keys->snapshots().empty()) {
                    snapshots = keys->snapshots();
                    scriptApplied = true;
                    break;
                }
            }
            scriptApplied = false;
            // The simulation's own cost: the frame alone, not the pictures.
            const Clock::time_point frameStart = Clock::now();
            const double frameCpuStart = processorSeconds();
            sim.frame();
            frameTime += secondsBetween(frameStart, Clock::now());
            frameCpuTime += processorSeconds() - frameCpuStart;
            sim.throwPending();
            ++ran;
            if (settings.endTime >= 0 && sim.time() >= settings.endTime - sim.step() * 1e-3)
                quit = true;
        }
        framesOwed = quit ? 0 : due - ran;
        report.frames += ran;
        const Clock::time_point drawStart = Clock::now();
        const double drawCpuStart = processorSeconds();
        report.simulationSeconds += frameTime;
        report.simulationCpuSeconds += frameCpuTime;
        if (ran > 0)
            simulationMs.add(1000.0 * frameTime / ran);

        // The drawing.
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(system.window, &w, &h);
        glViewport(0, 0, w, h);
        const double aspect = static_cast<double>(w) / std::max(1, h);
        for (const host::KeyScript::SnapshotRequest& r : snapshots) {
            renderer.draw(sim, view::cameraFor(sim, cameraNamed(r.camera, camera), orbit, aspect), w, h, true);
            writePicture(picturePath(settings.picturesDir, r.file), w, h);
        }
        renderer.draw(sim, view::cameraFor(sim, camera, orbit, aspect, &ground), w, h, hud);
        for (const std::string& name : pictures)
            writePicture(picturePath(settings.picturesDir, name), w, h);
        status.paused = paused;
        status.warp = sim.settings().warp;
        status.camera = cameraName(camera);
        status.framesPerSecond = fps.value;
        status.drawMs = drawMs.value;
        status.simulationMs = simulationMs.value;
        // Behind real time: frames were let go within the last second.
        if (pacer.secondsDropped() > report.droppedSeconds)
            lastBehind = now;
        status.behind = secondsBetween(lastBehind, now) < 1.0 && report.draws > 0;
        report.droppedSeconds = pacer.secondsDropped();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (panel)
            drawVesselPanel(sim, status);
        drawInputBox(sim, typing);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(system.window);
        // The title says who has the keyboard: the focus vessel, or the
        // input box that is open.
        std::string title = settings.title + " - focus " + (sim.focus() ? sim.focus()->name : "none");
        if (sim.inputBox.open)
            title += " - " + sim.inputBox.title;
        if (title != shownTitle) {
            SDL_SetWindowTitle(system.window, title.c_str());
            shownTitle = title;
        }
        const Clock::time_point drawn = Clock::now();
        report.drawSeconds += secondsBetween(drawStart, drawn);
        report.drawCpuSeconds += processorSeconds() - drawCpuStart;
        drawMs.add(1000.0 * secondsBetween(drawStart, drawn));
        if (report.draws > 0)
            fps.add(1.0 / std::max(1e-6, secondsBetween(lastDrawn, drawn)));
        lastDrawn = drawn;
        ++report.draws;
        report.realSeconds = secondsBetween(start, drawn);
        // No faster than the screen needs: the rest of a 60th of a second
        // is left to other programs.
        const double spare = 1.0 / 60.0 - secondsBetween(now, Clock::now());
        if (spare > 0.001)
            SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
    return report;
}

} // namespace liveview
