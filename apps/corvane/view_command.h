// `corvane view`: a scenario run live in a window (see docs/view.md).
#pragma once

#include <string>

namespace CLI {
class App;
}

struct ViewSettings {
    std::string scenario;
    std::string root;              // "" = found from the scenario's place
    std::string modulesDir;        // "" = root/Modules, else next to the command
    std::string keysPath;          // key script
    double dt = 0.02;              // s per frame
    double warp = 1.0;             // time acceleration at the start
    std::string logPath;           // "" = corvane.log in the pictures folder, if one is given, else none
    std::string size = "1024x768"; // window, WxH pixels
    std::string camera = "orbit";  // cockpit, orbit or ground
    bool noPanel = false;          // start with the panel hidden
    double time = -1;              // s of simulation time after which the window closes; < 0: never
    std::string savePath;          // the scenario as the window closes
    std::string picturesDir = "."; // F8 and the key script's pictures
    bool speed = false;            // print what drawing and simulating cost
};

// Adds the sub-command to the command line; its options fill `settings`.
CLI::App* addViewCommand(CLI::App& app, ViewSettings& settings);
// Returns the process exit status: 0 success, 1 bad input or no window, 2 bad command line.
int viewScenario(const ViewSettings& settings, const std::string& executableDir);
