#include "host_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

void makeDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
}

} // namespace

void HostFixture::SetUp() {
    char pattern[] = "/tmp/corvane-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    rootDir = made;
    options.root = rootDir;
    options.modulesDir = CORVANE_MODULE_DIR;
    options.logPath = rootDir + "/corvane.log";
}

void HostFixture::TearDown() {
    simulation.reset();
    if (!rootDir.empty() && rootDir.rfind("/tmp/corvane-test-", 0) == 0)
        std::system(("rm -rf '" + rootDir + "'").c_str());
}

void HostFixture::writeFile(const std::string& relativePath, const std::string& text) {
    std::string path = rootDir + "/" + relativePath;
    makeDirectories(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

void HostFixture::writeConfig(const std::string& className, const std::string& module, const std::string& body) {
    writeFile("Config/" + className + ".cfg", (module.empty() ? "" : "Module = " + module + "\n") + body);
}

void HostFixture::writeMesh(const std::string& name, const std::string& objText) {
    writeFile("Meshes/" + name + ".obj", objText);
}

host::Simulation& HostFixture::sim() {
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
