/*
 * Sets up what the fuzzers run in and the checks they share. The first call to root() builds one
 * temporary root folder per process. It holds copies of the example configurations and links to
 * their meshes, and it loads the module libraries for good. The other helpers write files into
 * that root, give host options that point at it, run frames, draw the focus vessel's HUD and check
 * that a saved scenario loads again. An unexpected outcome goes to finding, which reports it where
 * the sanitizers report and aborts.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <sanitizer/common_interface_defs.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "corvane/vessel.h"
#include "host/hud/hud.h"
#include "host/text.h"

namespace fuzz {

namespace {

void makeDirectories(const std::string& path) {
    // Makes every prefix that ends before a slash, then the whole path, parents first; a failure
    // on a folder that already exists is ignored. For example "/tmp/a/Config" makes "/tmp",
    // "/tmp/a" and then "/tmp/a/Config".
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps every module library of the build loaded for the life of the
// process: libFuzzer's coverage counters of a library must outlive the
// runs, so the host's unloading only drops a reference. The library entry
// (InitLib) therefore runs once, here, not at each simulation's load.
void keepModulesLoaded() {
    static const char* names[] = {"Roverkin", "Watchpod", "ZellarinOmbilic", "ZellarinPortique"};
    for (const char* name : names) {
        std::string path = std::string(CORVANE_MODULE_DIR) + "/" + name + ".so";
        if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            finding("cannot load " + path + ": " + dlerror());
    }
}

std::string makeRoot() {
    // mkdtemp fills in the X's in place, so afterwards pattern holds the new folder's name.
    char pattern[] = "/tmp/corvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        finding("cannot make a temporary folder");
    std::string dir = pattern;
    std::string examples = std::string(CORVANE_SOURCE_DIR) + "/examples";
    makeDirectories(dir + "/Config");
    makeDirectories(dir + "/Scenarios");
    makeDirectories(dir + "/Meshes/Fuzz");
    // The examples' meshes, and every configuration of the examples.
    for (const char* sub : {"Roverkin", "Zellarin"})
        if (symlink((examples + "/Meshes/" + sub).c_str(), (dir + "/Meshes/" + sub).c_str()) != 0)
            finding("cannot link the example meshes");
    if (DIR* d = opendir((examples + "/Config").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string file = e->d_name;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".cfg") == 0) {
                std::ofstream out(dir + "/Config/" + file, std::ios::binary);
                out << readAll(examples + "/Config/" + file);
            }
        }
        closedir(d);
    }
    keepModulesLoaded();
    return dir;
}

} // namespace

const std::string& root() {
    // A function-local static: makeRoot runs only at the first call, and every later call shares
    // its folder and its loaded libraries.
    static const std::string dir = makeRoot();
    return dir;
}

void writeFile(const std::string& relativePath, const std::string& text) {
    std::string path = root() + "/" + relativePath;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.good())
        finding("cannot write " + path);
}

host::Options options() {
    host::Options o;
    o.root = root();
    o.modulesDir = CORVANE_MODULE_DIR;
    o.logPath = "";
    return o;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : host::splitLines(text))
        out.push_back(line.substr(0, line.find('\0')));
    return out;
}

void finding(const std::string& what) {
    // Standard error may be closed (libFuzzer's -close_fd_mask): the
    // summary goes where the sanitizers report.
    std::string summary = "FINDING: " + what;
    __sanitizer_report_error_summary(summary.c_str());
    std::fprintf(stderr, "%s\n", summary.c_str());
    std::fflush(stderr);
    std::abort();
}

void expectHostErrorsOnly(const std::function<void()>& body) {
    try {
        body();
    } catch (const host::Error&) {
        // Bad input, reported as the host reports it.
    } catch (const std::exception& e) {
        finding(std::string("an exception other than host::Error: ") + e.what());
    } catch (...) {
        finding("an exception of an unknown type");
    }
}

void drawHud(host::Simulation& sim) {
    host::Vessel* focus = sim.focus();
    // Only an object whose Version() is 2 or more is treated as a VESSEL3 below; no focus, or no
    // object, draws nothing.
    if (!focus || !focus->object || focus->object->Version() < 2)
        return;
    host::RecordingSketchpad pad;
    HUDPAINTSPEC paint{1024, 768, 512, 384, 768 / 40.0, 768 / 60};
    // For the two calls the host's acting vessel is the focus; afterwards it is set back to the
    // one that was acting before.
    host::Vessel* before = sim.acting;
    sim.acting = focus;
    static_cast<VESSEL3*>(focus->object)->clbkDrawHUD(1, &paint, &pad);
    static_cast<VESSEL3*>(focus->object)->clbkDrawHUD(0, &paint, &pad);
    sim.acting = before;
}

void saveAndReload(std::unique_ptr<host::Simulation>& sim) {
    const std::string saved = sim->save();
    // The first simulation is destroyed before the reload. The reloaded one then runs a frame and
    // saves again, so an error in that frame or save is also a finding. Only host::Error is caught
    // here, and the finding quotes at most 4000 characters of the save.
    sim.reset();
    try {
        host::Scenario again = host::Scenario::parse(saved, "saved.scn");
        host::Simulation reloaded(options());
        reloaded.load(again);
        reloaded.frame();
        (void)reloaded.save();
    } catch (const host::Error& e) {
        finding(std::string("a saved scenario does not load again: ") + e.what() + "\n--- saved:\n" +
                saved.substr(0, 4000));
    }
}

} // namespace fuzz

namespace fuzz {

void runFrames(host::Simulation& sim, int frames, host::KeyScript* keys) {
    for (int i = 0; i < frames; ++i) {
        // Keys are applied at the current simulation time, just before each frame.
        if (keys)
            keys->apply(sim, sim.time());
        sim.frame();
    }
}

} // namespace fuzz
