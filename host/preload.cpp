// Libraries loaded into the host's process before the vessels are created
// (scenario line PRELOAD, `corvane run --preload`), such as the sound
// library that the umbilical tower looks up by module name.
#include <filesystem>
#include <system_error>

#include "host/error.h"
#include "host/module_library.h"
#include "host/simulation.h"

namespace host {

namespace {

bool isFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The file a PRELOAD names: a path as it is, a name in the modules folder.
std::string resolve(const std::string& library, const std::string& modulesDir) {
    if (library.find_first_of("/\\") != std::string::npos) {
        if (!isFile(library))
            throw Error("library '" + library + "' not found");
        return library;
    }
    std::string direct = modulesDir + "/" + moduleFileName(library);
    std::string plugin = modulesDir + "/Plugin/" + moduleFileName(library);
    for (const std::string& candidate : {direct, plugin})
        if (isFile(candidate))
            return candidate;
    throw Error("library '" + library + "' not found (looked for " + direct + " and " + plugin + ")");
}

} // namespace

std::vector<std::string> PreloadedLibrary::report() const {
    std::vector<std::string> lines;
    typedef const char* (*ReportLine)(int);
    ReportLine reportLine = reinterpret_cast<ReportLine>(librarySymbol(handle, "cvhostReportLine"));
    if (!reportLine)
        return lines;
    for (int i = 0; i < 100000; ++i) {
        const char* line = reportLine(i);
        if (!line)
            break;
        lines.emplace_back(line);
    }
    return lines;
}

void Simulation::preload(const std::string& library) {
    std::string path = resolve(library, options.modulesDir);
    std::string why;
    void* handle = openLibrary(path, &why);
    if (!handle)
        throw Error("library '" + library + "' cannot be loaded: " + why);
    for (const PreloadedLibrary& loaded : preloadedLibraries)
        if (loaded.handle == handle) {
            closeLibrary(handle); // the reference this call took; the first stays
            return;
        }
    preloadedLibraries.push_back(PreloadedLibrary{library, path, handle});
}

void Simulation::unloadPreloaded() {
    for (auto it = preloadedLibraries.rbegin(); it != preloadedLibraries.rend(); ++it)
        closeLibrary(it->handle);
    preloadedLibraries.clear();
}

} // namespace host
