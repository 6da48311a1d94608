// The `corvane` command's sub-commands.
#pragma once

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
    std::string logPath = "corvane.log";
    std::string journalPath;
    std::string keysPath; // key script
    std::string tracePath;
    int traceEvery = 1;  // frames between trace records
    double warp = 1.0;   // time acceleration
    std::string hudPath; // PNG of the focus vessel's head-up display
    double hudAt = -1;   // s of simulation time; -1 = at the end
    unsigned viewportWidth = 1024, viewportHeight = 768;
    std::vector<std::string> preloads; // libraries loaded before the scenario's vessels
    std::string picturesDir = ".";     // where the key script's pictures go
    std::string labelsPath;            // names of vessels' parts for the timeline
    std::string mapPath;               // PNG map of the vessels' tracks
    FilmSettings film;                 // the 3D view filmed offscreen
};

// Each returns the process exit status: 0 success, 1 bad input.
int runScenario(const RunSettings& settings, const std::string& executableDir);
int listModules(const std::string& root, const std::string& modulesDir, const std::string& executableDir);
