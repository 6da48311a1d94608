#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "commands.h"
#include "host/error.h"
#include "host/simulation.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A scenario in ROOT/Scenarios/ belongs to ROOT; any other to the current folder.
std::string rootFor(const std::string& scenario) {
    std::string folder = parentOf(scenario);
    if (nameOf(folder) == "Scenarios")
        return parentOf(folder);
    return ".";
}

std::string modulesFor(const std::string& root, const std::string& given, const std::string& exeDir) {
    if (!given.empty())
        return given;
    for (const std::string& candidate :
         {root + "/Modules", exeDir + "/Modules", exeDir + "/../lib/corvane/Modules"})
        if (isDirectory(candidate))
            return candidate;
    return root + "/Modules";
}

double degrees(double rad) {
    return rad * 180.0 / M_PI;
}

void printSummary(host::Simulation& sim, const RunSettings& s, long frames) {
    std::printf("corvane: ran %s for %.2f s of simulation time (%ld frames of %g s)\n", s.scenario.c_str(),
                sim.time(), frames, sim.step());
    std::printf("  body %s, radius %.0f m\n", sim.body().name.c_str(), sim.body().radius);
    std::printf("  %zu vessel%s%s\n", sim.vesselCount(), sim.vesselCount() == 1 ? "" : "s",
                sim.focus() ? (", focus " + sim.focus()->name).c_str() : "");
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const host::Vessel* v = sim.byIndex(i);
        const VESSELSTATUS2& st = v->status;
        std::printf("    %-14s %-18s %-18s lng %9.5f  lat %9.5f  heading %6.2f  mass %.0f kg\n", v->name.c_str(),
                    v->className.c_str(), v->module ? ("module " + v->module->name).c_str() : "host class",
                    degrees(st.surf_lng), degrees(st.surf_lat), degrees(st.surf_hdg), v->emptyMass);
    }
    if (!s.logPath.empty())
        std::printf("  log: %s (%zu lines)\n", s.logPath.c_str(), sim.logLines().size());
    if (!s.journalPath.empty())
        std::printf("  journal: %s\n", s.journalPath.c_str());
    if (!sim.warnings.empty())
        std::printf("  %zu warning%s (see above)\n", sim.warnings.size(), sim.warnings.size() == 1 ? "" : "s");
}

} // namespace

int runScenario(const RunSettings& s, const std::string& exeDir) {
    FILE* journal = nullptr;
    try {
        host::Scenario scenario = host::Scenario::load(s.scenario);
        host::Options options;
        options.root = s.root.empty() ? rootFor(s.scenario) : s.root;
        options.modulesDir = modulesFor(options.root, s.modulesDir, exeDir);
        options.dt = s.dt;
        options.logPath = s.logPath;
        if (!s.journalPath.empty()) {
            journal = std::fopen(s.journalPath.c_str(), "w");
            if (!journal)
                throw host::Error(s.journalPath + ": cannot write the journal");
        }
        long frames = 0;
        {
            host::Simulation sim(options);
            sim.journal().streamTo(journal);
            sim.load(scenario);

            bool progress = isatty(2) && s.time / s.dt > 2000;
            double end = s.time - sim.step() * 1e-3;
            int shown = -1;
            while (sim.time() < end) {
                sim.frame();
                ++frames;
                int percent = static_cast<int>(100 * sim.time() / s.time);
                if (progress && percent != shown) {
                    std::fprintf(stderr, "\r  %5.1f s of %.1f s (%d%%)", sim.time(), s.time, percent);
                    shown = percent;
                }
            }
            if (progress)
                std::fprintf(stderr, "\r%40s\r", "");

            if (!s.savePath.empty()) {
                std::string text = sim.save();
                if (s.savePath == "-") {
                    std::fputs(text.c_str(), stdout);
                } else {
                    // Written beside the target and renamed, so a failure leaves no half file.
                    std::string temp = s.savePath + ".part";
                    FILE* f = std::fopen(temp.c_str(), "w");
                    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
                    ok = f && std::fclose(f) == 0 && ok;
                    if (!ok || std::rename(temp.c_str(), s.savePath.c_str()) != 0) {
                        std::remove(temp.c_str());
                        throw host::Error(s.savePath + ": cannot write the scenario");
                    }
                }
            }
            if (s.savePath != "-")
                printSummary(sim, s, frames);
            sim.journal().streamTo(nullptr);
        }
        if (journal)
            std::fclose(journal);
        return 0;
    } catch (const std::exception& e) {
        if (journal)
            std::fclose(journal);
        std::fprintf(stderr, "corvane: %s\n", e.what());
        return 1;
    }
}

int listModules(const std::string& root, const std::string& given, const std::string& exeDir) {
    std::string dir = modulesFor(root, given, exeDir);
    DIR* d = opendir(dir.c_str());
    if (!d) {
        std::fprintf(stderr, "corvane: %s: cannot open the modules folder\n", dir.c_str());
        return 1;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string file = e->d_name;
        std::string suffix = host::moduleFileName("");
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    std::printf("Modules in %s:\n", dir.c_str());
    int status = 0;
    for (const std::string& name : names) {
        try {
            host::Module* m = host::Module::load(dir + "/" + host::moduleFileName(name), name);
            int version = m->GetModuleVersion ? m->GetModuleVersion() : 0;
            const char* date = m->ModuleDate ? m->ModuleDate() : nullptr;
            std::printf("  %-20s version %-10d date %s\n", name.c_str(), version, date ? date : "(none)");
            host::Module::unload(m);
        } catch (const std::exception& e) {
            std::printf("  %-20s not a module: %s\n", name.c_str(), e.what());
            status = 1;
        }
    }
    return status;
}
