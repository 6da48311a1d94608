// The shared test fixture: a stand-in host over a fresh installation tree
// in a temporary directory, with the module libraries of the build.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/simulation.h"

// What a command printed (standard output and standard error together)
// and its exit status (-1 when it could not be run or did not exit).
struct CommandResult {
    int status;
    std::string out;
};

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The installation tree of this test (Config/, Meshes/, Scenarios/).
    const std::string& root() const { return rootDir; }
    // Writes root/relativePath, making directories as needed.
    void writeFile(const std::string& relativePath, const std::string& text);
    // Writes Config/<className>.cfg; `module` becomes its "Module" line.
    void writeConfig(const std::string& className, const std::string& module, const std::string& body = "");
    // Writes Meshes/<name>.obj.
    void writeMesh(const std::string& name, const std::string& objText);
    // Copies the file `sourcePath` of the source tree (an example, a fuzz
    // input) to root/relativePath; `prefix` goes before its text.
    void copySourceFile(const std::string& sourcePath, const std::string& relativePath,
                        const std::string& prefix = "");

    // The simulation, made on first use with `options` (dt 0.02 s by default).
    host::Simulation& sim();
    host::Options options;

    // Creates a vessel through the whole creation sequence.
    host::Vessel& create(const std::string& name, const std::string& className,
                         const std::vector<std::string>& scenarioLines = {});
    // Ends the simulation: every vessel destroyed, every module unloaded.
    void endSimulation() { simulation.reset(); }
    // Runs frames for `seconds` of simulation time.
    void step(double seconds);

    // Runs the build's `corvane` command with `arguments` (a shell command
    // line's words, quoted with ' where needed) in root().
    CommandResult runCorvane(const std::string& arguments);

    // Journal entries of one operation (and vessel), and the host log.
    std::vector<host::JournalEntry> calls(const std::string& op, const std::string& vessel = "");
    const std::vector<std::string>& logLines();
    // Log lines that start with `prefix`.
    std::vector<std::string> logLinesStartingWith(const std::string& prefix);

private:
    std::string rootDir;
    std::unique_ptr<host::Simulation> simulation;
};
