/*
 * Implements the test fixture. SetUp makes a fresh, uniquely named tree in the trees folder and
 * points `options` at it. sim() builds the simulation from those options on first use, with its
 * journal kept in memory, and the other helpers forward to it. TearDown destroys the simulation
 * before it deletes the tree. Since `options` is read only when sim() first builds the simulation,
 * a test must change it before any call that reaches sim(). saveAndReload and endSimulation drop
 * the simulation, so the next sim() builds a new one with the same options.
 */
#include "corvane/testing/host_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif
#if defined(_WIN32)
#include <direct.h>
#include <filesystem>
#include <random>
#endif

#include "corvane/vessel.h"

namespace corvane {
namespace testing {

namespace {

#if defined(_WIN32)
// mkdtemp: replaces the trailing XXXXXX with a name not yet taken and makes
// the folder; null when that fails.
char* mkdtemp(char* pattern) {
    // The pattern must end in XXXXXX. Up to 100 random names are tried, and _mkdir fails on a name
    // that already exists, so a taken name just leads to another attempt.
    std::string text = pattern;
    if (text.size() < 6 || text.compare(text.size() - 6, 6, "XXXXXX") != 0)
        return nullptr;
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = text.size() - 6; i < text.size(); ++i)
            pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        if (_mkdir(pattern) == 0)
            return pattern;
    }
    return nullptr;
}
#endif

// Makes each prefix that ends before a '/', then the whole path, and ignores failures, so folders
// that already exist are fine. For example, "/tmp/a/b" makes "/tmp", "/tmp/a" and "/tmp/a/b".
// Starting at 1 skips the empty prefix of a leading '/'.
void makeDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
#if defined(_WIN32)
            _mkdir(path.substr(0, i).c_str());
#else
            mkdir(path.substr(0, i).c_str(), 0755);
#endif
}

// The environment variable's value, else `fallback`.
std::string fromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : fallback;
}

// Where this process makes its test trees.
std::string treesFolder() {
    // The order is the environment variable, then settings().treesDir, then /tmp.
    std::string dir = fromEnvironment("CORVANE_TEST_TREES", settings().treesDir);
    if (dir.empty())
        dir = "/tmp";
    makeDirectories(dir);
    return dir;
}

// TearDown deletes only a root that contains this prefix, so a root that was never made, or a
// foreign one, is left alone.
const char* const kTreePrefix = "/corvane-test-";

} // namespace

Settings& settings() {
    // This is a function-local static, so a test program can set it before any fixture reads it.
    static Settings defaults;
    return defaults;
}

nlohmann::json arguments(const host::JournalEntry& entry) {
    // nlohmann::json::parse throws on text that is not valid JSON.
    return nlohmann::json::parse(entry.args);
}

namespace {

// Flattens nested arrays depth first and skips strings, booleans and objects. For example, [1, [2,
// null], "x"] gives 1, 2, NaN.
void collectNumbers(const nlohmann::json& value, std::vector<double>& out) {
    if (value.is_number())
        out.push_back(value.get<double>());
    else if (value.is_null())
        out.push_back(std::nan(""));
    else if (value.is_array())
        for (const nlohmann::json& item : value)
            collectNumbers(item, out);
}

} // namespace

std::vector<double> numbers(const host::JournalEntry& entry) {
    std::vector<double> out;
    collectNumbers(arguments(entry), out);
    return out;
}

void HostFixture::SetUp() {
    std::string folder = treesFolder();
    std::string pattern = folder + kTreePrefix + "XXXXXX";
    // mkdtemp fills in the X characters inside `pattern` itself and returns that same buffer.
    const char* made = mkdtemp(&pattern[0]);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
    ASSERT_NE(made, nullptr) << "cannot make a test tree in " << folder;
    rootDir = made;
    options.root = rootDir;
    options.modulesDir = fromEnvironment("CORVANE_TEST_MODULES", settings().modulesDir);
    options.logPath = rootDir + "/corvane.log";
}

void HostFixture::TearDown() {
    // The simulation is destroyed first, which ends its vessels and modules before their folder is
    // removed.
    simulation.reset();
    if (rootDir.empty() || rootDir.find(kTreePrefix) == std::string::npos)
        return;
#if defined(_WIN32)
    std::error_code ignored;
    std::filesystem::remove_all(rootDir, ignored);
#else
    // The root is single-quoted for the shell. Its name comes from the trees folder plus the
    // prefix and random characters.
    std::system(("rm -rf '" + rootDir + "'").c_str());
#endif
}

void HostFixture::writeFile(const std::string& relativePath, const std::string& text) {
    std::string path = rootDir + "/" + relativePath;
    // The parent folders are made first, so a relativePath such as "Solo/Config/Crate.cfg" needs
    // no earlier setup.
    makeDirectories(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    out << text;
    // An ASSERT in a void helper returns only from writeFile; the calling test keeps running.
    ASSERT_TRUE(out.good()) << path;
}

void HostFixture::writeConfig(const std::string& className, const std::string& module, const std::string& body) {
    // An empty module writes no Module line, so the file is the body alone.
    writeFile("Config/" + className + ".cfg", (module.empty() ? "" : "Module = " + module + "\n") + body);
}

void HostFixture::writeMesh(const std::string& name, const std::string& objText) {
    writeFile("Meshes/" + name + ".obj", objText);
}

host::Simulation& HostFixture::sim() {
    if (!simulation) {
        simulation = std::make_unique<host::Simulation>(options);
        // Keeping the journal in memory is what lets calls(), find() and pressKey() read entries
        // back.
        simulation->journal().keepInMemory(true);
    }
    return *simulation;
}

host::Vessel& HostFixture::create(const std::string& name, const std::string& className,
                                  const std::vector<std::string>& scenarioLines) {
    return sim().createVessel(name, className, scenarioLines);
}

void HostFixture::loadScenario(const std::string& relativePath) {
    sim().load(host::Scenario::load(rootDir + "/" + relativePath));
}

void HostFixture::step(double seconds) {
    sim().run(seconds);
}

void HostFixture::frames(int count) {
    for (int i = 0; i < count; ++i)
        sim().frame();
}

void HostFixture::holdKey(DWORD key) {
    sim().setKey(static_cast<int>(key), true);
}

void HostFixture::releaseKey(DWORD key) {
    sim().setKey(static_cast<int>(key), false);
}

bool HostFixture::pressKey(DWORD key, std::initializer_list<DWORD> modifiers) {
    host::Simulation& s = sim();
    // As a key script's press: the keys are held for this frame, and those
    // that were not held before go up again after it.
    std::vector<DWORD> held(modifiers);
    held.push_back(key);
    std::vector<DWORD> pressed;
    for (DWORD k : held)
        if (k < 256 && !(s.keyState()[k] & 0x80)) {
            s.setKey(static_cast<int>(k), true);
            pressed.push_back(k);
        }
    // The count before the frame tells which entry is new: the first event of this frame sits at
    // index `before`.
    const size_t before = s.journal().count("clbkConsumeBufferedKey");
    s.queueKey(key, true);
    s.frame();
    for (DWORD k : pressed)
        s.setKey(static_cast<int>(k), false);
    std::vector<host::JournalEntry> events = s.journal().find("clbkConsumeBufferedKey");
    if (events.size() <= before)
        return false; // no vessel has the focus
    // The third argument of the journal entry is whether the module consumed the key.
    return arguments(events[before]).at(2).get<bool>();
}

std::vector<host::JournalEntry> HostFixture::calls(const std::string& op, const std::string& vessel) {
    return sim().journal().find(op, vessel);
}

std::vector<nlohmann::json> HostFixture::callArguments(const std::string& op, const std::string& vessel) {
    std::vector<nlohmann::json> out;
    for (const host::JournalEntry& e : calls(op, vessel))
        out.push_back(arguments(e));
    return out;
}

const std::vector<std::string>& HostFixture::logLines() {
    return sim().logLines();
}

std::vector<std::string> HostFixture::logLinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : logLines())
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

std::vector<host::Op> HostFixture::drawHud(int mode) {
    host::RecordingSketchpad pad;
    sim().drawHud(pad, mode);
    return pad.ops();
}

std::string HostFixture::save() {
    return sim().save();
}

std::string HostFixture::saveAndReload() {
    std::string saved = save();
    // The simulation is dropped first so that sim() builds a new one. The text is parsed under the
    // name rootDir/saved.scn, and no file is written here.
    simulation.reset();
    sim().load(host::Scenario::parse(saved, rootDir + "/saved.scn"));
    return saved;
}

CommandResult HostFixture::runCorvane(const std::string& arguments) {
    const std::string program = fromEnvironment("CORVANE_TEST_COMMAND", settings().command);
#if defined(_WIN32)
    // The command processor there is cmd.exe: double quotes, and
    // backslashes in the paths it reads itself.
    auto native = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    std::string quoted = arguments;
    std::replace(quoted.begin(), quoted.end(), '\'', '"');
    std::string command = "cd /d \"" + native(root()) + "\" && \"" + native(program) + "\" " + quoted + " 2>&1";
    FILE* p = _popen(command.c_str(), "r");
#else
    // `arguments` is put into the command as given, so its own quoting decides the words. 2>&1
    // merges standard error into the captured output.
    std::string command = "cd '" + root() + "' && '" + program + "' " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
#endif
    CommandResult r{-1, ""};
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    // Reads until end of output, so the command has finished printing before pclose waits for it.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
#if defined(_WIN32)
    r.status = _pclose(p); // the exit status of the command
#else
    int status = pclose(p);
    // A command that did not exit normally, such as one ended by a signal, gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return r;
}

} // namespace testing
} // namespace corvane
