/*
 * Defines the `view` sub-command's options, filling a ViewSettings, and runs a scenario live in a
 * window with them. addViewCommand has to be registered before the command line is parsed, so that
 * CLI11 writes into the settings that viewScenario later reads. viewScenario checks the size and
 * the numbers, builds host options from the installation tree, and loads the scenario into a
 * Simulation. It then hands that simulation to the live window and, after the window returns, may
 * save the scenario and print its costs. Without CORVANE_LIVE_VIEW, only the option parsing
 * remains, and viewScenario just reports that there is no window and returns 1.
 */
#include "view_command.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/error.h"
#include "host/key_script.h"
#include "host/simulation.h"
#include "hud_picture.h"
#include "scenario_files.h"
#ifdef CORVANE_LIVE_VIEW
#include "live-view/live_window.h"
#endif

CLI::App* addViewCommand(CLI::App& app, ViewSettings& s) {
    CLI::App* cmd = app.add_subcommand("view", "Run a scenario live in a window: watch it and drive it");
    cmd->add_option("scenario", s.scenario, "Scenario file (.scn)")->required();
    cmd->add_option("--root", s.root,
                    "Installation tree with Config/ and Meshes/ (default: the folder above the scenario's "
                    "Scenarios/ folder, else the current folder)");
    cmd->add_option("--modules", s.modulesDir, "Folder of the module libraries (default: ROOT/Modules)");
    cmd->add_option("--keys", s.keysPath, "Key script played as in `corvane run`, besides the real keys");
    cmd->add_option("--dt", s.dt, "Length of a frame, seconds of real time")
        ->capture_default_str()
        ->check(CLI::Range(0.001, 1.0));
    cmd->add_option("--warp", s.warp, "Time acceleration at the start (F6 and F7 change it)")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 1000.0));
    cmd->add_option("--log", s.logPath,
                    "Host log file (default: corvane.log in the --pictures folder when one is given, else none)");
    // Only a string here: viewScenario parses it and enforces the 64 to 8192 bounds.
    cmd->add_option("--size", s.size, "Size of the window in pixels, WxH")->capture_default_str();
    cmd->add_option("--camera", s.camera, "Camera at the start")
        ->capture_default_str()
        ->check(CLI::IsMember({"cockpit", "orbit", "ground"}));
    cmd->add_flag("--no-panel", s.noPanel, "Start with the panel hidden (F1 shows it)");
    // When the option is absent, the default of -1 stays, so the window never closes on its own.
    cmd->add_option("--time", s.time, "Close the window after this much simulation time, seconds")
        ->check(CLI::Range(0.0, 1e7));
    cmd->add_option("--save", s.savePath, "Write the scenario to FILE when the window closes");
    cmd->add_option("--pictures", s.picturesDir, "Folder for pictures (F8, the key script's)")
        ->capture_default_str();
    cmd->add_flag("--speed", s.speed, "Print what drawing and simulating cost per frame when the window closes");
    return cmd;
}

#ifndef CORVANE_LIVE_VIEW

int viewScenario(const ViewSettings&, const std::string&) {
    std::fprintf(stderr, "corvane: this build has no live window (built without SDL2 and OpenGL); "
                         "`corvane run` runs scenarios without one\n");
    return 1;
}

#else

namespace {

void printSpeed(const liveview::WindowReport& r, const host::Simulation& sim) {
    // A count of zero is divided as one, so a run with no drawings or frames prints 0 ms rather
    // than dividing by zero.
    const double draws = r.draws > 0 ? static_cast<double>(r.draws) : 1.0;
    const double frames = r.frames > 0 ? static_cast<double>(r.frames) : 1.0;
    std::printf("corvane view: %ld drawings in %.2f s of real time (%.1f per second), %ld simulation frames "
                "(%.2f s of simulation time, %.2f of real time)\n",
                r.draws, r.realSeconds, r.draws / std::max(1e-9, r.realSeconds), r.frames, sim.time(),
                sim.time() / std::max(1e-9, r.realSeconds));
    std::printf("  drawing: %.2f ms of real time, %.2f ms of processor time per drawing\n",
                1000.0 * r.drawSeconds / draws, 1000.0 * r.drawCpuSeconds / draws);
    std::printf("  simulation: %.4f ms of real time, %.4f ms of processor time per frame\n",
                1000.0 * r.simulationSeconds / frames, 1000.0 * r.simulationCpuSeconds / frames);
    std::printf("  real time let go while the simulation could not keep up: %.2f s\n", r.droppedSeconds);
}

} // namespace

int viewScenario(const ViewSettings& s, const std::string& exeDir) {
    unsigned w = 0, h = 0;
    char tail = 0;
    // The trailing %c makes sscanf return 2 only when nothing follows the height. "1024x768" gives
    // 2, "1024x768px" gives 3 and is refused, and "1024" gives 1. A negative width read through %u
    // wraps to a huge value and fails the 8192 bound.
    if (std::sscanf(s.size.c_str(), "%ux%u%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "corvane: --size: expected WxH, 64 to 8192 pixels each, not '%.64s'\n",
                     s.size.c_str());
        return 2;
    }
    // Refused with the same status 2 as a bad size, before anything is loaded.
    if (std::isnan(s.dt) || std::isnan(s.warp) || std::isnan(s.time)) {
        std::fprintf(stderr, "corvane: --dt, --warp and --time take numbers, not 'nan'\n");
        return 2;
    }
    try {
        // Any std::exception from here on, from loading, the tree, the simulation or the window,
        // ends in the catch below with status 1.
        host::Scenario scenario = host::Scenario::load(s.scenario);
        std::unique_ptr<host::KeyScript> keys;
        if (!s.keysPath.empty())
            keys = std::make_unique<host::KeyScript>(host::KeyScript::load(s.keysPath));
        host::Options options = treeOptions(s.scenario, s.root, s.modulesDir, exeDir);
        options.dt = s.dt;
        options.warp = s.warp;
        // As for `corvane run`: the log goes where it is named or into the
        // output folder, never unasked into the current folder.
        options.logPath = !s.logPath.empty() || s.picturesDir.empty() || s.picturesDir == "."
                              ? s.logPath
                              : s.picturesDir + "/corvane.log";
        options.viewportWidth = w;
        options.viewportHeight = h;
        // Created before the Simulation is constructed, because options.logPath may already point
        // into this folder.
        makeOutputFolder(s.picturesDir);

        host::Simulation sim(options);
        sim.load(scenario);
        liveview::WindowSettings window;
        window.width = static_cast<int>(w);
        window.height = static_cast<int>(h);
        // Orbit is passed to cameraNamed as the fallback mode.
        window.camera = liveview::cameraNamed(s.camera, view::CameraMode::Orbit);
        window.panel = !s.noPanel;
        window.endTime = s.time;
        window.picturesDir = s.picturesDir;
        window.hudPicture = captureHudPicture;
        window.title =
            "corvane view: " + (scenario.description.empty() ? nameOf(s.scenario) : scenario.description);
        // keys.get() is null when no key script was given. The report is read only after this call
        // returns, when the window has closed.
        const liveview::WindowReport report = liveview::runWindow(sim, keys.get(), window);
        // Saved from the simulation as the window left it, so a --time limit or the user's driving
        // shows in the file.
        if (!s.savePath.empty())
            saveScenario(sim, s.savePath);
        if (s.speed)
            printSpeed(report, sim);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane: %s\n", e.what());
        return 1;
    }
}

#endif
