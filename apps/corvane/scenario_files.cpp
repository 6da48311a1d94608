/*
 * Finds a scenario's installation tree and modules folder from paths alone, and writes the running
 * scenario to a file or to standard output. rootFor and modulesFor feed treeOptions, which fills
 * the tree part of host::Options; saveScenario and makeOutputFolder prepare and write a run's
 * outputs.
 */
#include "scenario_files.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b.scn" gives "a", "b.scn" gives "." and "/b.scn" gives "/", so the result always names a
// folder.
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // A trailing slash gives "", so "x/Scenarios/" does not match the name test in rootFor and
    // falls to the absolute check there.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string rootFor(const std::string& scenario) {
    namespace fs = std::filesystem;
    std::string folder = parentOf(scenario);
    // The quick case works on the path as written: "tree/Scenarios/a.scn" gives "tree".
    if (nameOf(folder) == "Scenarios")
        return parentOf(folder);
    std::error_code error;
    // The absolute form catches a folder named as ".", as when "a.scn" is run from inside
    // Scenarios/; the root returned stays relative, here "..".
    fs::path absolute = fs::absolute(folder, error).lexically_normal();
    if (!error && absolute.filename().empty())
        absolute = absolute.parent_path(); // "x/Scenarios/" names "x/Scenarios"
    if (!error && absolute.filename() == "Scenarios")
        return folder == "." ? ".." : folder + "/..";
    for (const std::string& candidate : {folder, folder + "/.."})
        if (isDirectory(candidate + "/Config"))
            return candidate;
    return ".";
}

std::string modulesFor(const std::string& root, const std::string& given, const std::string& exeDir) {
    if (!given.empty())
        return given;
    // Tried in order; when none is a folder, ROOT/Modules is returned anyway.
    for (const std::string& candidate :
         {root + "/Modules", exeDir + "/Modules", exeDir + "/" CORVANE_MODULES_FROM_BINDIR})
        if (isDirectory(candidate))
            return candidate;
    return root + "/Modules";
}

void saveScenario(const host::Simulation& sim, const std::string& path) {
    std::string text = sim.save();
    if (path == "-") {
        std::fputs(text.c_str(), stdout);
        return;
    }
    // Written beside the target and renamed, so a failure leaves no half file.
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "w");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even after a short write, and ok holds only if both the write and the close
    // succeeded.
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok || !host::replaceFile(temp, path)) {
        std::remove(temp.c_str());
        throw host::Error(path + ": cannot write the scenario");
    }
}

host::Options treeOptions(const std::string& scenario, const std::string& root, const std::string& modulesDir,
                          const std::string& exeDir) {
    host::Options options;
    options.root = root.empty() ? rootFor(scenario) : root;
    options.modulesDir = modulesFor(options.root, modulesDir, exeDir);
    return options;
}

void makeOutputFolder(const std::string& dir) {
    if (dir.empty() || dir == ".")
        return;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
}
