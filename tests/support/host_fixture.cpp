/*
 * Gives each test its own installation tree in a fresh temporary folder, writes configurations,
 * meshes and scenarios into it, and runs either the host in process or the corvane command inside
 * it. SetUp must run first, because every file path and the host options hang on rootDir. The host
 * simulation is built lazily from those options on first use, so files written earlier are already
 * there when it starts. Its journal is kept in memory, which is what calls() searches. TearDown
 * destroys the simulation before deleting the tree.
 */
#include "host_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif
#if defined(_WIN32)
#include <direct.h>
#include <filesystem>
#include <random>
#endif

namespace {

#if defined(_WIN32)
// Test trees go into the build folder: on the same drive as the build's own
// paths, which under Wine have no drive letter.
std::string temporaryFolder() {
    // Called on every use; when the folder already exists, _mkdir fails and that result is
    // ignored.
    std::string dir = CORVANE_BINARY_DIR "/test-tmp";
    _mkdir(dir.c_str());
    return dir;
}

// mkdtemp: replaces the trailing XXXXXX with a name not yet taken and makes
// the folder; null when that fails.
char* mkdtemp(char* pattern) {
    std::string text = pattern;
    if (text.size() < 6 || text.compare(text.size() - 6, 6, "XXXXXX") != 0)
        return nullptr;
    std::random_device seed;
    std::mt19937 random(seed());
    // _mkdir fails on a name that is taken, so another random six characters from the 36-letter
    // alphabet are tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = text.size() - 6; i < text.size(); ++i)
            pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        if (_mkdir(pattern) == 0)
            return pattern;
    }
    return nullptr;
}
#endif

// Makes every prefix that ends before a '/', then the whole path; for "/tmp/a/b" that is "/tmp",
// "/tmp/a" and "/tmp/a/b". Starting at 1 skips the empty prefix of a leading slash, and failures
// for folders that exist are ignored.
void makeDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
#if defined(_WIN32)
            _mkdir(path.substr(0, i).c_str());
#else
            mkdir(path.substr(0, i).c_str(), 0755);
#endif
}

} // namespace

void HostFixture::SetUp() {
#if defined(_WIN32)
    std::string folder = temporaryFolder() + "/corvane-test-XXXXXX";
    char* pattern = folder.data();
#else
    char pattern[] = "/tmp/corvane-test-XXXXXX";
#endif
    // mkdtemp rewrites the pattern in place and returns a pointer into it, so it is copied into
    // rootDir before the buffer goes out of scope.
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    rootDir = made;
    options.root = rootDir;
    options.modulesDir = CORVANE_MODULE_DIR;
    options.logPath = rootDir + "/corvane.log";
}

void HostFixture::TearDown() {
    // The simulation goes first, while the tree with its log and files still exists.
    simulation.reset();
#if defined(_WIN32)
    // Only folders whose names carry this fixture's prefix are removed, so an empty or unset root
    // deletes nothing.
    if (!rootDir.empty() && rootDir.rfind(temporaryFolder() + "/corvane-test-", 0) == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(rootDir, ignored);
    }
#else
    if (!rootDir.empty() && rootDir.rfind("/tmp/corvane-test-", 0) == 0)
        std::system(("rm -rf '" + rootDir + "'").c_str());
#endif
}

void HostFixture::writeFile(const std::string& relativePath, const std::string& text) {
    std::string path = rootDir + "/" + relativePath;
    // rfind always finds at least the '/' added after rootDir, so a bare file name gets rootDir
    // itself as its folder.
    makeDirectories(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    out << text;
    // ASSERT_TRUE fails the test but returns only from this function, so callers keep running.
    ASSERT_TRUE(out.good()) << path;
}

void HostFixture::writeConfig(const std::string& className, const std::string& module, const std::string& body) {
    // An empty module writes no Module line at all.
    writeFile("Config/" + className + ".cfg", (module.empty() ? "" : "Module = " + module + "\n") + body);
}

void HostFixture::writeMesh(const std::string& name, const std::string& objText) {
    writeFile("Meshes/" + name + ".obj", objText);
}

void HostFixture::copySourceFile(const std::string& sourcePath, const std::string& relativePath,
                                 const std::string& prefix) {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + sourcePath, std::ios::binary);
    ASSERT_TRUE(in.good()) << sourcePath;
    std::ostringstream text;
    // The prefix comes before the file's own bytes.
    text << prefix << in.rdbuf();
    writeFile(relativePath, text.str());
}

host::Simulation& HostFixture::sim() {
    // Created on first use, from the options SetUp filled in.
    if (!simulation) {
        simulation = std::make_unique<host::Simulation>(options);
        simulation->journal().keepInMemory(true);
    }
    return *simulation;
}

host::Vessel& HostFixture::create(const std::string& name, const std::string& className,
                                  const std::vector<std::string>& scenarioLines) {
    return sim().createVessel(name, className, scenarioLines);
}

void HostFixture::step(double seconds) {
    sim().run(seconds);
}

std::vector<host::JournalEntry> HostFixture::calls(const std::string& op, const std::string& vessel) {
    return sim().journal().find(op, vessel);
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

CommandResult HostFixture::runCorvane(const std::string& arguments) {
#if defined(_WIN32)
    // The command processor there is cmd.exe: double quotes, and
    // backslashes in the paths it reads itself.
    auto native = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    // Arguments written with Unix single quotes become double quotes, the only quoting cmd.exe
    // knows.
    std::string quoted = arguments;
    std::replace(quoted.begin(), quoted.end(), '\'', '"');
    std::string command = "cd /d \"" + native(root()) + "\" && \"" + native(CORVANE_BINARY_DIR "/corvane.exe") +
                          "\" " + quoted + " 2>&1";
    FILE* p = _popen(command.c_str(), "r");
#else
    std::string command = "cd '" + root() + "' && '" CORVANE_BINARY_DIR "/corvane' " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
#endif
    // When the pipe cannot be opened, the result is status -1 with no output.
    CommandResult r{-1, ""};
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    // Reads until end of file; 2>&1 has already merged errors into the same stream.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
#if defined(_WIN32)
    r.status = _pclose(p); // the exit status of the command
#else
    int status = pclose(p);
    // A command that did not exit normally, for example one killed by a signal, reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return r;
}
