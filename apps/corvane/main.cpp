// corvane: runs scenarios with vessel modules in the stand-in host.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "commands.h"
#if !defined(_WIN32)
#include "check_command.h"
#endif
#include "view_command.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// The folder of the running program, with '/' separators on every platform, or "." when its path
// cannot be read. "/opt/corvane/bin/corvane" gives "/opt/corvane/bin".
std::string executableDir() {
#if defined(_WIN32)
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // n equal to the buffer's size means the path was cut short, so it is treated as unreadable.
    if (n == 0 || n >= sizeof path)
        return ".";
    std::string p(path, n);
    // Backslashes become '/' so that the rfind('/') below finds the last separator.
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p.substr(0, p.rfind('/'));
#else
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    // readlink writes no terminating NUL; the buffer keeps one byte free for it.
    path[n] = '\0';
    std::string p = path;
    return p.substr(0, p.rfind('/'));
#endif
}

// Help and the version go to standard output as CLI11 writes them; errors
// are one line on standard error that starts with "corvane:" and names the
// word that was not understood.
int commandLineError(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11 raises --help and --version as parse errors with exit code 0; app.exit prints them and
    // returns that 0.
    if (e.get_exit_code() == 0)
        return app.exit(e);
    std::string what = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // "The following arguments were not expected: 1 --frob": the words
        // that are neither options nor arguments of the subcommand given;
        // an option among them is the likely mistake.
        size_t colon = what.rfind(": ");
        std::string option, words = colon == std::string::npos ? what : what.substr(colon + 2);
        // Worked: from "... not expected: 1 --frob", words is "1 --frob". The "1" is skipped and
        // "--frob" is the first word starting with '-', giving "unknown option: --frob". With no
        // such word, as in "1 2", the message is "unexpected argument: 1 2".
        for (size_t at = 0; at < words.size() && option.empty();) {
            size_t end = std::min(words.find(' ', at), words.size());
            if (words[at] == '-')
                option = words.substr(at, end - at);
            at = end + 1;
        }
        what = option.empty() ? "unexpected argument: " + words : "unknown option: " + option;
    }
    std::fprintf(stderr, "corvane: %s (see corvane --help)\n", what.c_str());
    // Every other parse error is a command-line mistake, status 2.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"corvane: runs Corvane scenarios with vessel modules in a stand-in host.\n"
                 "Exit status: 0 success, 1 bad input (files, modules), 2 bad command line."};
    // Exactly one subcommand must be given; the dispatch at the end of main relies on it.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("corvane ") + CORVANE_VERSION);
    // Options begin with '-' everywhere: "/path/x.scn" is a file on Windows too.
    app.allow_windows_style_options(false);

    RunSettings run;
    CLI::App* runCmd = app.add_subcommand("run", "Run a scenario and report what happened");
    runCmd->add_option("scenario", run.scenario, "Scenario file (.scn)")->required();
    runCmd->add_option("--root", run.root,
                       "Installation tree with Config/ and Meshes/ (default: found from the scenario's place: "
                       "the folder above its Scenarios/ folder, else its folder or the one above with Config/, "
                       "else the current folder)");
    runCmd->add_option("--modules", run.modulesDir,
                       "Folder of the module libraries (default: ROOT/Modules, else the Modules folder next to "
                       "this command)");
    runCmd
        ->add_option("--time", run.time,
                     "Simulation time to run, seconds (default: the scenario's RUN_TIME, else 10)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e7));
    runCmd->add_option("--dt", run.dt, "Length of a frame, seconds")
        ->capture_default_str()
        ->check(CLI::Range(1e-6, 10.0));
    runCmd->add_option("--save", run.savePath, "Write the final scenario to FILE ('-' for standard output)");
    runCmd->add_option("--log", run.logPath,
                       "Host log file (default: corvane.log in the output folder, none without one)");
    runCmd->add_option("--journal", run.journalPath, "Write every host call as JSON Lines to FILE");
    runCmd->add_option("--keys", run.keysPath,
                       "Key script: timed key actions, focus changes, typed text (default: RUN_KEYS)");
    runCmd->add_option("--trace", run.tracePath, "Write every vessel's state as JSON Lines to FILE");
    runCmd->add_option("--trace-every", run.traceEvery, "Frames between trace records")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    runCmd->add_option("--warp", run.warp, "Time acceleration: multiplies the length of a frame")
        ->capture_default_str()
        ->check(CLI::Range(0.001, 100000.0));
    runCmd->add_option("--hud", run.hudPath,
                       "Draw the focus vessel's head-up display into FILE.png, over a backdrop, with a caption");
    runCmd->add_option("--hud-at", run.hudAt, "Simulation time of the head-up display picture (default: the end)")
        ->check(CLI::Range(0.0, 1e7));
    // Each --preload takes exactly one word and no extra ones, so a scenario path after it is not
    // read as a second library. TakeAll keeps every repetition.
    runCmd
        ->add_option("--preload", run.preloads,
                     "Load LIBRARY into the process before the vessels are created (a name in the modules folder "
                     "or its Plugin folder, or a path); may be repeated")
        ->option_text("LIBRARY")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    runCmd->add_option("--pictures", run.picturesDir,
                       "Output folder: the key script's pictures and the log (made when missing; default: "
                       "RUN_PICTURES, else pictures go into the current folder and no log is kept)");
    runCmd->add_option("--labels", run.labelsPath,
                       "Names of vessels' animations, thrusters and lights, for the timeline (default: "
                       "RUN_LABELS; the classes' configurations name theirs)");
    runCmd->add_option("--map", run.mapPath, "Draw the vessels' tracks over the terrain into FILE.png");
    // Kept as text and checked after parsing, where it is split into run's width and height.
    std::string viewport = "1024x768";
    runCmd->add_option("--viewport", viewport, "Size of the view in pixels, WxH")->capture_default_str();
    addFilmOptions(*runCmd, run.film);

    // Settings of the `modules` subcommand; its root defaults to the working folder.
    std::string root = ".", modulesDir;
    CLI::App* modulesCmd = app.add_subcommand("modules", "List the module libraries with their version and date");
    modulesCmd->add_option("--root", root, "Installation tree")->capture_default_str();
    modulesCmd->add_option("--modules", modulesDir, "Folder of the module libraries (default: ROOT/Modules)");

#if !defined(_WIN32)
    // The check subcommand exists only in builds that are not for Windows; checkCmd is tested
    // below under the same condition.
    CheckSettings check;
    CLI::App* checkCmd = addCheckCommand(app, check);
#endif

    ViewSettings view;
    CLI::App* viewCmd = addViewCommand(app, view);

    // A first word that is no option must be a subcommand.
    if (argc > 1 && argv[1][0] != '-') {
        std::string names;
        bool known = false;
        // A filter that accepts every subcommand lists all the registered ones. The list serves
        // both to test the word and to name the choices in the message, and %.64s limits how much
        // of the unknown word is echoed.
        for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
            known = known || sub->get_name() == argv[1];
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        if (!known) {
            std::fprintf(stderr, "corvane: unknown subcommand '%.64s' (%s; see corvane --help)\n", argv[1],
                         names.c_str());
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return commandLineError(app, e);
    }
    if (*runCmd) {
        // count is above zero only for options named on the command line, so given holds just
        // those of these five that were typed.
        for (const char* option : {"--time", "--keys", "--labels", "--pictures", "--log"})
            if (runCmd->count(option) > 0)
                run.given.insert(option);
        // A range check lets "nan" through, as no comparison with it fails.
        if (std::isnan(run.time) || std::isnan(run.dt) || std::isnan(run.warp) || std::isnan(run.hudAt)) {
            std::fprintf(stderr, "corvane: --time, --dt, --warp and --hud-at take numbers, not 'nan'\n");
            return 2;
        }
        unsigned w = 0, h = 0;
        char tail = 0;
        // The same rule as --film-size, but 1 to 16384: "1024x768" scans 2 values, while
        // "1024x768x" scans 3 and is refused, as is "0x768".
        if (std::sscanf(viewport.c_str(), "%ux%u%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 ||
            h > 16384) {
            std::fprintf(stderr, "corvane: --viewport: expected WxH, 1 to 16384 pixels each, not '%.64s'\n",
                         viewport.c_str());
            return 2;
        }
        run.viewportWidth = w;
        run.viewportHeight = h;
        // Parsing guarantees one subcommand, so run, check and view are tested in turn and
        // whatever is left must be modules.
        return runScenario(run, executableDir());
    }
#if !defined(_WIN32)
    if (*checkCmd)
        return runCheckCommand(check, executableDir());
#endif
    if (*viewCmd)
        return viewScenario(view, executableDir());
    return listModules(root, modulesDir, executableDir());
}
