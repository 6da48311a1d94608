// The Corvane test kit: a GoogleTest fixture that runs vessel modules in the
// stand-in host. Each test gets a fresh installation tree in a temporary
// folder (Config/, Meshes/, Scenarios/, removed afterwards); it writes the
// configurations its vessels need, creates vessels, steps frames, holds and
// presses keys, and reads back what the module did: the journal of host
// operations, the log, the head-up display's drawing calls and the saved
// scenario.
//
//   #include "corvane/keys.h"
//   #include "corvane/testing/host_fixture.h"
//   using corvane::testing::HostFixture;
//
//   TEST_F(HostFixture, TheBeaconStopsWithB) {
//       writeConfig("Beacon", "Beacon", "Period = 0.5\n");
//       sim().setFocus(&create("Alpha", "Beacon"));
//       step(2.2);
//       EXPECT_TRUE(pressKey(CVK_B));
//       EXPECT_EQ(drawHud().at(1).text, "Flashes: 2");
//   }
//
// Where the module libraries are: the environment variable
// CORVANE_TEST_MODULES, else settings().modulesDir (corvane_add_module_test
// sets it), else Modules/ of the test's tree.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/hud/hud.h"
#include "host/simulation.h"

namespace corvane {
namespace testing {

// Paths every fixture starts from; a test program may set them before its
// tests run. The environment variables, when set, take precedence.
struct Settings {
    std::string modulesDir; // the module libraries (CORVANE_TEST_MODULES)
    std::string command;    // the corvane command, for runCorvane (CORVANE_TEST_COMMAND)
    std::string treesDir;   // where test trees are made; "" = /tmp (CORVANE_TEST_TREES)
};
Settings& settings();

// What a command printed (standard output and standard error together)
// and its exit status (-1 when it could not be run or did not exit).
struct CommandResult {
    int status;
    std::string out;
};

// The arguments of a journal entry, parsed (a JSON array).
nlohmann::json arguments(const host::JournalEntry& entry);
// The numbers among them in order, those of vectors included; null (a
// non-finite number) as NaN.
std::vector<double> numbers(const host::JournalEntry& entry);

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The installation tree of this test (Config/, Meshes/, Scenarios/).
    const std::string& root() const { return rootDir; }
    // Writes root/relativePath, making folders as needed.
    void writeFile(const std::string& relativePath, const std::string& text);
    // Writes Config/<className>.cfg; `module` becomes its "Module" line.
    void writeConfig(const std::string& className, const std::string& module, const std::string& body = "");
    // Writes Meshes/<name>.obj.
    void writeMesh(const std::string& name, const std::string& objText);

    // The simulation, made on first use with `options` (frames of 0.02 s by
    // default; root() as the tree, the journal kept in memory).
    host::Simulation& sim();
    host::Options options;

    // Creates a vessel through the whole creation sequence (cvcInit,
    // clbkSetClassCaps, clbkLoadStateEx with `scenarioLines`,
    // clbkPostCreation). Throws host::Error when the host refuses it.
    host::Vessel& create(const std::string& name, const std::string& className,
                         const std::vector<std::string>& scenarioLines = {});
    // Loads a scenario file of the tree (e.g. "Scenarios/test.scn").
    void loadScenario(const std::string& relativePath);
    // Ends the simulation: every vessel destroyed, every module unloaded.
    void endSimulation() { simulation.reset(); }
    // Runs frames for `seconds` of simulation time.
    void step(double seconds);
    // Runs `count` frames.
    void frames(int count);

    // --- Keys (of the focus vessel) -------------------------------------
    // Holds or releases a key of the direct key state (CVK_... of
    // corvane/keys.h), until released.
    void holdKey(DWORD key);
    void releaseKey(DWORD key);
    // Presses a key as a key script's `press` does: the key and the given
    // modifiers (e.g. CVK_LCONTROL) are held for one frame, which delivers
    // the key-down event to clbkConsumeBufferedKey; then those that were
    // not held before go up again. Returns whether the module consumed the
    // event (false when no vessel has the focus).
    bool pressKey(DWORD key, std::initializer_list<DWORD> modifiers = {});

    // --- What the module did --------------------------------------------
    // Journal entries of one operation (and vessel), in order.
    std::vector<host::JournalEntry> calls(const std::string& op, const std::string& vessel = "");
    // Their argument arrays, parsed.
    std::vector<nlohmann::json> callArguments(const std::string& op, const std::string& vessel = "");
    // Every line written to the host log, and those that start with `prefix`.
    const std::vector<std::string>& logLines();
    std::vector<std::string> logLinesStartingWith(const std::string& prefix);
    // The focus vessel's head-up display (clbkDrawHUD with `mode`, the
    // viewport's size): its drawing calls in order, with the pens and
    // brushes as they were when selected. Empty when it draws nothing.
    std::vector<host::Op> drawHud(int mode = 1);

    // --- Saving -----------------------------------------------------------
    // The scenario text of the running simulation.
    std::string save();
    // Saves, ends the simulation and loads the saved scenario into a new
    // one (same options): every vessel goes through clbkSaveState and
    // clbkLoadStateEx. Returns the saved text.
    std::string saveAndReload();

    // Runs the corvane command (settings().command) with `arguments` (a
    // shell command line's words, quoted with ' where needed) in root().
    CommandResult runCorvane(const std::string& arguments);

private:
    std::string rootDir;
    std::unique_ptr<host::Simulation> simulation;
};

} // namespace testing
} // namespace corvane
