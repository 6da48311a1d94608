// A vessel module library loaded by the host, with the exports it found.
#pragma once

#include <string>

#include "corvane/types.h"

class VESSEL;

namespace host {

struct Module {
    std::string name; // library name without extension, e.g. "Roverkin"
    std::string path;
    void* handle = nullptr;         // the loader's handle
    HINSTANCE registered = nullptr; // what the library gave InitLib
    int initLibCalls = 0;

    VESSEL* (*cvcInit)(OBJHANDLE, int) = nullptr;
    void (*cvcExit)(VESSEL*) = nullptr;
    int (*GetModuleVersion)() = nullptr;
    const char* (*ModuleDate)() = nullptr;
    void (*InitModule)(HINSTANCE) = nullptr;
    void (*ExitModule)(HINSTANCE) = nullptr;

    // Loads a library; throws host::Error when it cannot be loaded or has
    // no cvcInit / cvcExit.
    static Module* load(const std::string& path, const std::string& name);
    // Unloads and deletes it.
    static void unload(Module* module);
};

// File name of a module library on this platform: "Roverkin.so" ("Roverkin.dll"
// on Windows).
std::string moduleFileName(const std::string& name);

// The system's loader, for libraries that are not vessel modules (a
// preloaded sound library). openLibrary loads a library with all its
// symbols resolved and returns its handle, or null with the loader's
// message in *error; librarySymbol finds an export of that library alone
// (null when absent); closeLibrary drops the reference openLibrary took.
void* openLibrary(const std::string& path, std::string* error);
void* librarySymbol(void* handle, const char* name);
void closeLibrary(void* handle);

} // namespace host
