// Helpers of the tests around the sound library: a working directory for
// the duration of a test (the tower writes its sound log into the current
// directory), the tower's sound log file, and whether a library file is
// loaded into the process.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <link.h>
#endif

namespace soundtest {

// Makes `dir` the working directory, and the previous one again when it goes.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) {
        std::error_code e;
        previous = std::filesystem::current_path(e);
        std::filesystem::current_path(dir, e);
        entered = !e;
    }
    ~WorkingDirectory() {
        std::error_code e;
        if (!previous.empty())
            std::filesystem::current_path(previous, e);
        if (e)
            std::perror(previous.string().c_str());
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    bool ok() const { return entered; }

private:
    std::filesystem::path previous;
    bool entered = false;
};

// The log file as the connector writes it.
const char LogFile[] = "CorvaneSound_Log.txt";
const char LogHeader[] = "Corvane Sound Log Started\n*****************************\n\n";
const char NotLoaded[] =
    "ERR01= Vessel->ConnectToCorvaneSoundDLL3: Unable to connect to CorvaneSound 3.5 - not installed or activated";
const char NullHandle[] =
    "ERR01= Vessel->ConnectToCorvaneSoundDLL3: A vessel passed a NULL handle to this function";
const char MissingRoutines[] =
    "ERR02= ConnectToCorvaneSoundDLL3: Unable to find routines missing CorvaneSound3.5 ?";
const char MissingGetId[] = "ERR03= unable to connect to GetMyID, Older CorvaneSound.dll ?";

// One entry as the connector writes it: the rule, the message, the empty detail.
inline std::string entry(const std::string& message) {
    return "--------------------------------------\n" + message + "\n\n";
}

inline bool fileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a shared object with that file name (e.g. "CorvaneSound.so") is
// mapped into the process.
#if defined(_WIN32)
inline bool loaded(const char* fileName) {
    return GetModuleHandleA(fileName) != nullptr;
}
#else
inline bool loaded(const char* fileName) {
    struct Search {
        const char* name;
        bool found;
    } search{fileName, false};
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) {
            Search* s = static_cast<Search*>(data);
            const char* path = info->dlpi_name ? info->dlpi_name : "";
            const char* slash = std::strrchr(path, '/');
            if (std::strcmp(slash ? slash + 1 : path, s->name) == 0)
                s->found = true;
            return s->found ? 1 : 0;
        },
        &search);
    return search.found;
}
#endif

} // namespace soundtest
