// Running checks: each in a process of its own (the same command, told to
// run one check and hand back its outcome), so that a module that crashes
// or hangs fails that check and the others still run; or all of them in
// this process, for a debugger.
#pragma once

#include <string>
#include <vector>

#include "conformance/check.h"

namespace conformance {

struct RunSettings {
    Target target;
    std::vector<const Check*> checks; // to run, in order
    bool onlyFailed = false;          // print the failed checks only
    bool inProcess = false;           // run them here, one after another
    // The command that runs one check: its program (this one) and the
    // arguments before the check's name; runChecks adds
    // "--run-check NAME --result-fd FD".
    std::string program;
    std::vector<std::string> arguments;
    double timeout = 300; // s of wall time a check may take
};

// Runs the checks, printing one line each (and a summary); returns 0 when
// all passed, else 1.
int runChecks(const RunSettings& settings);

// Runs one check in this process and writes its outcome to the file
// descriptor resultFd (the protocol of the process per check); returns the
// exit status of that process: 0 passed, 1 failed.
int runCheckForParent(const Check& check, const Target& target, int resultFd);

// Runs one check in this process; an exception it lets out fails it.
Outcome runCheck(const Check& check, const Target& target);

// The checks whose names match any of the shell patterns (all of them for
// no pattern), in their order; the patterns that match none in *unmatched.
std::vector<const Check*> selectChecks(const std::vector<std::string>& patterns,
                                       std::vector<std::string>* unmatched);

} // namespace conformance
