/*
 * Defines the `check` subcommand and runs it. runCheckCommand turns the settings into a
 * conformance::Target by finding the class's tree, its modules folder, the Module line of
 * Config/CLASS.cfg and the library file, and stops with status 1 or 2 at the first thing missing.
 * Without --run-check it hands the selected checks to conformance::runChecks. With --run-check and
 * --result-fd it runs that one check through runCheckForParent and exits at once. Both roles
 * resolve the target the same way before they part.
 */
#include "check_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "conformance/runner.h"
#include "host/config_file.h"
#include "host/error.h"
#include "host/module_library.h"
#include "scenario_files.h"

namespace {

// True only when stat succeeds and the path, after following links, is a regular file; a folder or
// a missing path gives false.
bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Absolute against the working folder and normalised ("a/./b/../c" becomes "CWD/a/c"). Trailing
// slashes that normalising leaves, as from "x/.", are dropped; the size test keeps "/" whole.
std::string absolute(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::absolute(path, ignored).lexically_normal();
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The running program's path from /proc/self/exe, or "" when it cannot be read; readlink writes no
// terminating NUL, so its returned length bounds the string.
std::string thisProgram() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    return std::string(path, static_cast<size_t>(n));
}

// The first pass finds the longest name and the second pads each name to it, so the summaries line
// up in one column.
void listChecks() {
    size_t width = 0;
    for (const conformance::Check& c : conformance::allChecks())
        width = std::max(width, std::string(c.name).size());
    for (const conformance::Check& c : conformance::allChecks())
        std::printf("%-*s  %s\n", static_cast<int>(width), c.name, c.summary);
}

// The class's tree: the one given, else the current folder when it has the
// class, else the tree installed with the command.
std::string rootFor(const CheckSettings& s, const std::string& exeDir) {
    if (!s.root.empty())
        return absolute(s.root);
    const std::string installed = exeDir + "/../share/corvane";
    // Example: for class X with no Config/X.cfg under the working folder but one under
    // EXEDIR/../share/corvane/Config, the installed tree is used. When both or neither have it,
    // the working folder wins.
    if (!isFile("Config/" + s.className + ".cfg") && isFile(installed + "/Config/" + s.className + ".cfg"))
        return absolute(installed);
    return absolute(".");
}

} // namespace

CLI::App* addCheckCommand(CLI::App& app, CheckSettings& s) {
    CLI::App* cmd = app.add_subcommand(
        "check", "Check a vessel class's module against the host's contract, each check in a process of its own");
    cmd->add_option("class", s.className, "Vessel class (Config/CLASS.cfg of the installation tree)");
    cmd->add_option("checks", s.patterns, "Checks to run, by name or shell pattern (default: all; see --list)");
    cmd->add_option("--filter", s.filters, "Run only the checks matching PATTERN; may be repeated")
        ->option_text("PATTERN");
    cmd->add_option("--root", s.root,
                    "Installation tree with Config/ and Meshes/ (default: the current folder, else the tree "
                    "installed with this command)");
    cmd->add_option("--modules", s.modulesDir,
                    "Folder of the module libraries (default: ROOT/Modules, else the Modules folder next to this "
                    "command)");
    cmd->add_flag("--list", s.list, "Name the checks and what each one looks at");
    cmd->add_flag("--only-failed", s.onlyFailed, "Print the failed checks only (and the summary)");
    cmd->add_flag("--in-process", s.inProcess,
                  "Run the checks in this process, one after another (for a debugger; a crash ends them all)");
    cmd->add_option("--timeout", s.timeout, "Seconds a check may take before it is stopped and fails")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 86400.0));
    // The process per check: how the command runs one check for itself.
    cmd->add_option("--run-check", s.runCheck)->group("");
    // Hidden options, in the empty group: the child's single check and the descriptor its outcome
    // goes to; -1 means none was given.
    cmd->add_option("--result-fd", s.resultFd)->group("");
    return cmd;
}

int runCheckCommand(const CheckSettings& s, const std::string& exeDir) {
    if (s.list) {
        listChecks();
        return 0;
    }
    if (s.className.empty()) {
        std::fprintf(stderr, "corvane: check: name the vessel class to check (or --list the checks)\n");
        return 2;
    }
    // Positional and --filter patterns form one list. In a child, --run-check replaces that list
    // so only its check is selected.
    std::vector<std::string> patterns = s.patterns, unmatched;
    patterns.insert(patterns.end(), s.filters.begin(), s.filters.end());
    if (!s.runCheck.empty())
        patterns = {s.runCheck};
    std::vector<const conformance::Check*> checks = conformance::selectChecks(patterns, &unmatched);
    if (!unmatched.empty()) {
        std::fprintf(stderr, "corvane: check: no check is named '%s' (corvane check --list names them)\n",
                     unmatched.front().c_str());
        return 2;
    }

    conformance::Target target;
    target.className = s.className;
    target.root = rootFor(s, exeDir);
    // Made absolute like the root, so the paths passed on to child processes below do not depend
    // on their working folder.
    target.modulesDir = absolute(modulesFor(target.root, s.modulesDir, exeDir));
    const std::string config = target.root + "/Config/" + s.className + ".cfg";
    if (!isFile(config)) {
        std::fprintf(stderr, "corvane: check: no class '%s' in %s (no Config/%s.cfg); name its tree with --root\n",
                     s.className.c_str(), target.root.c_str(), s.className.c_str());
        return 1;
    }
    try {
        const host::ConfigFile file = host::ConfigFile::load(config);
        // A missing or empty Module line stops with status 1 before any check runs; a host::Error
        // from loading is reported the same way.
        const std::string* module = file.raw("Module");
        if (!module || module->empty()) {
            std::fprintf(stderr, "corvane: check: class '%s' names no module (%s has no Module line)\n",
                         s.className.c_str(), config.c_str());
            return 1;
        }
        target.moduleName = *module;
    } catch (const host::Error& e) {
        std::fprintf(stderr, "corvane: check: %s\n", e.what());
        return 1;
    }
    // The library must exist before either role starts, so a missing module fails once here rather
    // than in each check.
    const std::string library = target.modulesDir + "/" + host::moduleFileName(target.moduleName);
    if (!isFile(library)) {
        std::fprintf(stderr,
                     "corvane: check: module '%s' of class '%s' is not in %s; name its folder with --modules\n",
                     target.moduleName.c_str(), s.className.c_str(), target.modulesDir.c_str());
        return 1;
    }

    if (!s.runCheck.empty()) { // a check's own process
        // A child call must select exactly one check and name --result-fd; anything else is a
        // command-line mistake, status 2.
        if (checks.size() != 1 || s.resultFd < 0)
            return 2;
        const int status = conformance::runCheckForParent(*checks.front(), target, s.resultFd);
        // Its outcome is given: it ends here, without the exit handlers of a
        // sanitizer, which would report what a leaking module leaves.
        std::fflush(nullptr);
        _exit(status);
    }

    conformance::RunSettings run;
    run.target = target;
    run.checks = checks;
    run.onlyFailed = s.onlyFailed;
    run.inProcess = s.inProcess;
    run.timeout = s.timeout;
    run.program = thisProgram();
    // The words that rerun this command on the same class, tree and modules folder, given to
    // runChecks along with the program path, timeout and in-process choice.
    run.arguments = {"check", target.className, "--root", target.root, "--modules", target.modulesDir};
    std::printf("corvane: checking class %s: module %s (%s)\n", target.className.c_str(),
                target.moduleName.c_str(), library.c_str());
    std::fflush(stdout);
    return conformance::runChecks(run);
}
