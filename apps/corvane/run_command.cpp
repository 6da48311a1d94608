/*
 * Runs a scenario from the command line and reports on it, and lists the modules folder.
 * runScenario merges the scenario's RUN_ settings into the command-line ones, opens the output
 * files, builds the simulation, then steps it frame by frame. Before each frame the key script
 * acts and asks for pictures; after it the film, trace, timeline, track recorder and status
 * printer each see the new state. After the last frame it writes the map, film, head-up display
 * picture and saved scenario, then prints a summary unless the scenario goes to standard output.
 * Any exception ends the run with status 1.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "commands.h"
#include "film_output.h"
#include "host/error.h"
#include "host/hud/hud.h"
#include "host/key_script.h"
#include "host/simulation.h"
#include "host/text.h"
#include "host/timeline.h"
#include "host/trace.h"
#include "hud_capture.h"
#include "hud_picture.h"
#include "scenario_files.h"
#include "track_map.h"

namespace {

// A file of the run's output folder: a relative name goes into it.
std::string inFolder(const std::string& dir, const std::string& name) {
    // Empty names, absolute names, and an empty or "." folder pass through unchanged; "out" with
    // "a.png" gives "out/a.png".
    if (name.empty() || name[0] == '/' || dir.empty() || dir == ".")
        return name;
    return dir + "/" + name;
}

// The scenario's RUN_ lines fill in the settings the command line did not
// give; the log goes into the output folder unless --log names it.
RunSettings withScenarioSettings(RunSettings s, const host::RunDefaults& d) {
    // s.given holds the options named on the command line, so "--time 30" there wins over the
    // scenario's RUN_ time. A scenario value is used only when it is present: a set optional or a
    // non-empty string.
    if (!s.given.count("--time") && d.time)
        s.time = *d.time;
    if (!s.given.count("--keys") && !d.keys.empty())
        s.keysPath = d.keys;
    if (!s.given.count("--labels") && !d.labels.empty())
        s.labelsPath = d.labels;
    if (!s.given.count("--pictures") && !d.pictures.empty())
        s.picturesDir = d.pictures;
    // Checked after the pictures folder is settled, so a folder that comes only from the scenario
    // still takes the log: pictures "out" gives "out/corvane.log".
    if (!s.given.count("--log") && !s.picturesDir.empty())
        s.logPath = inFolder(s.picturesDir, "corvane.log");
    return s;
}

double degrees(double rad) {
    // Used only for printing; the vessel status keeps its angles in radians.
    return rad * 180.0 / M_PI;
}

// Each preloaded library with what it reports (the sound library: its
// calls and the sound ids it handed out).
void printPreloaded(const host::Simulation& sim) {
    for (const host::PreloadedLibrary& library : sim.preloaded()) {
        std::vector<std::string> report = library.report();
        // The trailing colon is printed only when report lines follow.
        std::printf("  library %s (%s)%s\n", library.name.c_str(), library.path.c_str(),
                    report.empty() ? "" : ":");
        for (const std::string& line : report)
            std::printf("    %s\n", line.c_str());
    }
}

// A picture written during the run.
struct Picture {
    std::string what, path;
};

// Prints the end-of-run report to standard output: run length and frame count, the body, and each
// vessel's final surface position in degrees with the distance it moved. It goes on with the
// preloaded libraries, the timeline and each output file written, then the warnings the simulation
// collected.
void printSummary(host::Simulation& sim, const RunSettings& s, long frames,
                  const std::vector<host::TimelineEvent>& timeline, const std::vector<Picture>& pictures) {
    std::printf("corvane: ran %s for %.2f s of simulation time (%ld frames of %g s)\n", s.scenario.c_str(),
                sim.time(), frames, sim.step());
    std::printf("  body %s, radius %.0f m, terrain %s\n", sim.body().name.c_str(), sim.body().radius,
                sim.body().terrain.text().c_str());
    std::printf("  %zu vessel%s%s\n", sim.vesselCount(), sim.vesselCount() == 1 ? "" : "s",
                sim.focus() ? (", focus " + sim.focus()->name).c_str() : "");
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const host::Vessel* v = sim.byIndex(i);
        const VESSELSTATUS2& st = v->status;
        std::printf("    %-12s %-17s %-17s lng %10.5f lat %9.5f heading %6.1f alt %7.1f m  moved %8.1f m\n",
                    v->name.c_str(), v->className.c_str(),
                    v->module ? ("module " + v->module->name).c_str() : "host class", degrees(st.surf_lng),
                    degrees(st.surf_lat), degrees(st.surf_hdg), st.surf_hgt, v->distance);
    }
    printPreloaded(sim);
    std::printf("  timeline:\n");
    for (const host::TimelineEvent& e : timeline)
        std::printf("    [%8.2f s] %-12s %s\n", e.time, e.vessel.c_str(), e.text.c_str());
    if (!s.logPath.empty())
        std::printf("  log: %s (%zu lines)\n", s.logPath.c_str(), sim.logLines().size());
    else
        std::printf("  log: %zu lines, not kept (--log FILE or an output folder, --pictures DIR, keeps them)\n",
                    sim.logLines().size());
    // An empty path means that output was not asked for, and "-" is not listed as a file; both are
    // skipped.
    for (const auto& [what, path] : {std::pair<const char*, std::string>{"journal", s.journalPath},
                                     {"trace", s.tracePath},
                                     {"head-up display", s.hudPath},
                                     {"saved scenario", s.savePath}})
        if (!path.empty() && path != "-")
            std::printf("  %s: %s\n", what, path.c_str());
    for (const Picture& p : pictures)
        std::printf("  %s: %s\n", p.what.c_str(), p.path.c_str());
    if (!sim.warnings.empty())
        std::printf("  %zu warning%s:\n", sim.warnings.size(), sim.warnings.size() == 1 ? "" : "s");
    for (const std::string& warning : sim.warnings)
        std::printf("    %s\n", warning.c_str());
}

// Prints the status line when it changes: at once when it says something
// new, but while only its numbers change (a part moving) at most every ten
// simulated seconds; its last text is always printed.
class StatusPrinter {
public:
    explicit StatusPrinter(bool quiet) : quiet(quiet) {}
    // debugBuffer is read up to its first NUL or its full size, so a buffer without a terminator
    // is still bounded. An unchanged text returns at once.
    void frame(const host::Simulation& sim, bool last) {
        std::string now(sim.debugBuffer, strnlen(sim.debugBuffer, sizeof sim.debugBuffer));
        if (quiet || now == printed)
            return;
        // "rolling 3.2" to "braking 3.2" prints at once, while "rolling 3.2" to "rolling 4.1"
        // waits until ten simulated seconds after the last print; last forces a final differing
        // text out.
        if (wording(now) != wording(printed) || last || sim.time() >= printedAt + 10.0) {
            std::printf("  [%8.2f s] status: %s\n", sim.time(), host::windows1252ToUtf8(now).c_str());
            printed = now;
            printedAt = sim.time();
        }
    }

private:
    // The text with each word that is a number replaced by "#".
    static std::string wording(const std::string& text) {
        std::string out;
        for (const std::string& word : host::words(text)) {
            char* end = nullptr;
            // strtod consuming the whole word marks it a number: "speed 12.5 m/s" becomes "speed #
            // m/s ", but "12m" stays a word because end points at "m".
            std::strtod(word.c_str(), &end);
            out += (end != word.c_str() && *end == '\0' ? "#" : word) + " ";
        }
        return out;
    }
    bool quiet;
    std::string printed;
    // Far in the past, so the ten-second rule never holds back the first text.
    double printedAt = -1e300;
};

// An empty path means the output was not asked for and gives nullptr; a path that cannot be opened
// throws, ending the run before the simulation is built.
FILE* openOutput(const std::string& path, const char* what) {
    if (path.empty())
        return nullptr;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        throw host::Error(path + ": cannot write the " + std::string(what));
    return f;
}

// Closes the journal and trace files on every exit from runScenario, including an exception thrown
// mid-run.
struct Files {
    FILE* journal = nullptr;
    FILE* trace = nullptr;
    ~Files() {
        if (journal)
            std::fclose(journal);
        if (trace)
            std::fclose(trace);
    }
};

// The key script's snapshots of the 3D view due at this frame.
void takeSnapshots(host::Simulation& sim, const host::KeyScript& keys, FilmOutput& film, const std::string& dir,
                   std::vector<Picture>& pictures) {
    // A snapshot that fails becomes a simulation warning and the run goes on; each success is
    // listed in the summary with the simulated time it was taken.
    for (const host::KeyScript::SnapshotRequest& r : keys.snapshots()) {
        const std::string path = inFolder(dir, r.file);
        char when[32];
        std::snprintf(when, sizeof when, "%.2f s", sim.time());
        try {
            film.snapshot(sim, path, r.camera);
            pictures.push_back(Picture{std::string("3D view at ") + when, path});
        } catch (const host::Error& e) {
            sim.warn(e.what());
        }
    }
}

} // namespace

// Returns 0 after a complete run and 1 after any failure, which is printed to standard error. The
// scenario is loaded first because its RUN_ lines complete the settings that everything after
// depends on.
int runScenario(const RunSettings& given, const std::string& exeDir) {
    try {
        host::Scenario scenario = host::Scenario::load(given.scenario);
        const RunSettings s = withScenarioSettings(given, scenario.run);
        std::unique_ptr<host::KeyScript> keys;
        if (!s.keysPath.empty())
            keys = std::make_unique<host::KeyScript>(host::KeyScript::load(s.keysPath));
        host::Options options = treeOptions(s.scenario, s.root, s.modulesDir, exeDir);
        options.dt = s.dt;
        options.warp = s.warp;
        options.logPath = s.logPath;
        options.viewportWidth = s.viewportWidth;
        options.viewportHeight = s.viewportHeight;
        // Made before the journal and trace are opened, since their paths may lie inside it.
        makeOutputFolder(s.picturesDir);
        applyFilmSize(s.film, options);
        Files files;
        files.journal = openOutput(s.journalPath, "journal");
        files.trace = openOutput(s.tracePath, "trace");
        // When the saved scenario goes to standard output, the status lines and summary are
        // suppressed so that output holds the scenario text alone.
        const bool quiet = s.savePath == "-"; // standard output carries the scenario alone

        host::Simulation sim(options);
        sim.journal().streamTo(files.journal);
        for (const std::string& library : s.preloads)
            try {
                sim.preload(library);
            } catch (const host::Error& e) {
                // The prefix ties a failed library to the --preload option in the error message.
                throw host::Error(std::string("--preload: ") + e.what());
            }
        // The key script's load warnings join the simulation's, so they appear with the run's
        // other warnings in the summary.
        if (keys)
            for (const std::string& warning : keys->warnings())
                sim.warn(warning);
        sim.load(scenario);
        host::TraceWriter trace(files.trace, s.traceEvery);
        StatusPrinter status(quiet);
        // Frame 0 records the loaded state before any step.
        trace.frame(sim, 0);
        host::Timeline timeline(s.labelsPath.empty() ? host::Labels{} : host::Labels::load(s.labelsPath));
        timeline.observe(sim);
        trace.names(sim, timeline.names());
        TrackRecorder tracks;
        // The first sample gives each vessel's start point on the map.
        tracks.sample(sim);
        std::vector<Picture> pictures;
        FilmOutput film(s.film);
        film.start(sim);

        // One thousandth of a step short of the requested time, so rounding in the summed time
        // adds no extra frame: 10 s at 0.1 s steps stops after 100 frames even if the sum lands at
        // 9.9999999.
        const double end = s.time - sim.step() * 1e-3;
        // Progress goes to standard error only on a terminal and only for long runs: 300 s at 0.1
        // s steps is 3000 frames and shows it, 100 s is 1000 frames and does not.
        const bool progress = isatty(2) && s.time / sim.step() > 2000;
        // With no head-up display output asked for, the capture counts as done from the start.
        bool hudDone = s.hudPath.empty();
        long frames = 0;
        int shown = -1;
        while (sim.time() < end) {
            if (keys) {
                // The key script acts at the current time before the frame is stepped, and the
                // timeline sees its effects at once, so they are timed before the step.
                keys->apply(sim, sim.time());
                timeline.observe(sim);
                for (const std::string& name : keys->pictures()) {
                    std::string path = inFolder(s.picturesDir, name), error;
                    std::string whose = sim.focus() ? sim.focus()->name : "no vessel";
                    char when[32];
                    std::snprintf(when, sizeof when, "%.2f s", sim.time());
                    // A failed picture asked for by the key script is only a warning, while a
                    // failed --hud picture ends the run.
                    if (captureHudPicture(sim, path, &error))
                        pictures.push_back(Picture{"head-up display of " + whose + " at " + when, path});
                    else
                        sim.warn(path + ": " + error);
                }
                takeSnapshots(sim, *keys, film, s.picturesDir, pictures);
            }
            sim.frame();
            ++frames;
            film.frame(sim);
            trace.frame(sim, frames);
            timeline.observe(sim);
            tracks.sample(sim);
            status.frame(sim, false);
            // Captured at the first frame that reaches hudAt, within the same tolerance as end; a
            // negative hudAt or one past the end leaves the capture to after the loop.
            if (!hudDone && s.hudAt >= 0 && sim.time() >= s.hudAt - sim.step() * 1e-3) {
                std::string error;
                if (!captureHudPicture(sim, s.hudPath, &error))
                    throw host::Error(s.hudPath + ": " + error);
                hudDone = true;
            }
            // The line is redrawn only when the whole percent changes, so about a hundred times
            // per run.
            int percent = static_cast<int>(100 * sim.time() / s.time);
            if (progress && percent != shown) {
                std::fprintf(stderr, "\r  %5.1f s of %.1f s (%d%%)", sim.time(), s.time, percent);
                shown = percent;
            }
        }
        if (progress)
            std::fprintf(stderr, "\r%40s\r", "");
        // Key script entries still pending at the end time are reported as warnings.
        if (keys)
            for (const std::string& warning : keys->unfinished(sim.time()))
                sim.warn(warning);
        // last = true prints the final status text even where the ten-second wait would hold it
        // back.
        status.frame(sim, true);
        timeline.finish(sim);
        if (!s.mapPath.empty()) {
            std::string error;
            if (!drawTrackMap(tracks.tracks, sim, "Tracks of " + nameOf(s.scenario), s.mapPath, &error))
                throw host::Error(s.mapPath + ": " + error);
            pictures.push_back(Picture{"map of the tracks", s.mapPath});
        }
        // finish returns the number of frames filmed; zero means no film, and nothing is listed.
        if (int filmed = film.finish())
            pictures.push_back(Picture{"film (" + std::to_string(filmed) + " frames)", s.film.path});
        if (!hudDone) {
            std::string error;
            if (!captureHudPicture(sim, s.hudPath, &error))
                throw host::Error(s.hudPath + ": " + error);
        }
        if (!s.savePath.empty())
            saveScenario(sim, s.savePath);
        if (!quiet)
            printSummary(sim, s, frames, timeline.events(), pictures);
        // Detaches the journal from the file before Files closes it on return.
        sim.journal().streamTo(nullptr);
        return 0;
    } catch (const host::MissingConfiguration& e) {
        std::fprintf(stderr, "corvane: %s; is the installation tree elsewhere? name it with --root DIR\n",
                     e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane: %s\n", e.what());
        return 1;
    }
}

// Lists each file in the modules folder whose name ends in what host::moduleFileName adds to an
// empty name, loading each to read its version and date and unloading it again. Returns 1 if the
// folder cannot be opened or any file fails to load, after still listing the rest.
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
        // A file named only the suffix is skipped, since it would leave an empty name.
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    closedir(d);
    // readdir gives no order, so the names are sorted for a stable listing.
    std::sort(names.begin(), names.end());
    std::printf("Modules in %s:\n", dir.c_str());
    int status = 0;
    for (const std::string& name : names) {
        try {
            host::Module* m = host::Module::load(dir + "/" + host::moduleFileName(name), name);
            // A module without a version function shows version 0, and one without a date function
            // shows "(none)".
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
