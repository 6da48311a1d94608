// Where a scenario's installation tree and modules are, and saving the
// running scenario: shared by the sub-commands that run scenarios.
#pragma once

#include <string>

#include "host/simulation.h"

namespace host {
class Simulation;
}

// The last part of a path.
std::string nameOf(const std::string& path);
// The installation tree of a scenario, found from the scenario's own place
// wherever the command runs: the folder above its Scenarios/ folder, else
// its own folder or the one above when it holds Config/, else the current
// folder.
std::string rootFor(const std::string& scenario);
// The modules folder: the one given, else ROOT/Modules, else next to the
// command, else in its installation tree.
std::string modulesFor(const std::string& root, const std::string& given, const std::string& exeDir);
// Writes the running simulation's scenario to path ("-": standard output);
// throws host::Error, leaving no half-written file.
void saveScenario(const host::Simulation& sim, const std::string& path);
// The host's options for a run of `scenario`, as far as its place decides
// them: the installation tree (`root`, else found from the scenario's
// place) and the modules folder (`modulesDir`, else as modulesFor finds it).
host::Options treeOptions(const std::string& scenario, const std::string& root, const std::string& modulesDir,
                          const std::string& exeDir);
// Makes the run's output folder when one is named ("" and "." name none);
// an existing folder is fine, and a failure shows when a file is written.
void makeOutputFolder(const std::string& dir);
