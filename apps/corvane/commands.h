// The `corvane` command's sub-commands.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "film_output.h"

struct RunSettings {
    std::string scenario;
    std::string root;       // "" = found from the scenario's place
    std::string modulesDir; // "" = root/Modules, else next to the command
    double time = 10.0;     // s of simulation time
    double dt = 0.02;       // s per frame
    std::string savePath;   // "-" = standard output
    std::string logPath;    // "" = OUTPUT/corvane.log with an output folder, else none
    std::string journalPath;
    std::string keysPath; // key script
    std::string tracePath;
    int traceEvery = 1;  // frames between trace records
    double warp = 1.0;   // time acceleration
    std::string hudPath; // PNG of the focus vessel's head-up display
    double hudAt = -1;   // s of simulation time; -1 = at the end
    unsigned viewportWidth = 1024, viewportHeight = 768;
    std::vector<std::string> preloads; // libraries loaded before the scenario's vessels
    std::string picturesDir;           // the run's output folder: pictures, the log; "" = none
    std::string labelsPath;            // names of vessels' parts for the timeline
    std::string mapPath;               // PNG map of the vessels' tracks
    // The settings named on the command line ("--time", "--keys", "--labels",
    // "--pictures", "--log"): the scenario's own RUN_ lines give the rest.
    std::set<std::string> given;
    FilmSettings film; // the 3D view filmed offscreen
};

// Each returns the process exit status: 0 success, 1 bad input.
int runScenario(const RunSettings& settings, const std::string& executableDir);
int listModules(const std::string& root, const std::string& modulesDir, const std::string& executableDir);
