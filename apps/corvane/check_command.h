// `corvane check CLASS`: puts a vessel class's module through the host's
// contract (see conformance/ and docs/checking-a-module.md).
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

struct CheckSettings {
    std::string className;
    std::string root;       // "" = the current folder, else the installed tree
    std::string modulesDir; // "" = as for `run`
    // Checks to run, shell patterns, given as words and with --filter; none = all.
    std::vector<std::string> patterns, filters;
    bool list = false;
    bool onlyFailed = false;
    bool inProcess = false;
    double timeout = 300; // s of wall time per check
    // The process per check: the one check to run, and where its outcome goes.
    std::string runCheck;
    int resultFd = -1;
};

// Adds the `check` subcommand to the command line, filling `settings`.
CLI::App* addCheckCommand(CLI::App& app, CheckSettings& settings);
// Runs it; returns the exit status: 0 all passed, 1 a check failed or bad
// input, 2 a bad command line.
int runCheckCommand(const CheckSettings& settings, const std::string& executableDir);
