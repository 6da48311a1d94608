// The checks of `corvane check`: each one function that puts a vessel
// class through one part of the host's contract in the stand-in host and
// says whether the class's module kept it.
#pragma once

#include <string>
#include <vector>

namespace conformance {

// The class under test and where its installation tree and modules are.
struct Target {
    std::string className;  // e.g. "RoverkinCar": Config/<className>.cfg
    std::string root;       // installation tree: Config/, Meshes/, Scenarios/
    std::string modulesDir; // folder of the module libraries
    std::string moduleName; // the configuration's "Module" line
};

// The result of one check: passed or not, and in a few words why (or what
// was seen when it passed).
struct Outcome {
    bool passed = true;
    std::string detail;
};
inline Outcome passed(const std::string& detail = "") {
    return Outcome{true, detail};
}
inline Outcome failed(const std::string& reason) {
    return Outcome{false, reason};
}

struct Check {
    const char* name;    // e.g. "lifecycle.independent"
    const char* summary; // one line for --list
    // Throws nothing that it does not mean as a failure: the runner turns
    // an exception into a failure with its message.
    Outcome (*run)(const Target&);
};

// Every check, in the order they run.
const std::vector<Check>& allChecks();

// The checks, one function each (see the file of each group).
Outcome checkExports(const Target&);
Outcome checkIndependentVessels(const Target&);
Outcome checkExitDestroys(const Target&);
Outcome checkLibraryEntry(const Target&);
Outcome checkNoExceptions(const Target&);
Outcome checkFiniteValues(const Target&);
Outcome checkAnimationComponents(const Target&);
Outcome checkAnimationStates(const Target&);
Outcome checkSaveAndLoad(const Target&);
Outcome checkNoAllocationPerFrame(const Target&);
Outcome checkKeys(const Target&);
Outcome checkHudWithinViewport(const Target&);
Outcome checkDeletedReferences(const Target&);

} // namespace conformance
