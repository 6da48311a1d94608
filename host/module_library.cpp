#include "host/module_library.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

#if defined(_WIN32)
#include <cstdio>
// After the host's headers, whose names its macros must not rename.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace host {

// The module being loaded, so that InitLib, which its library entry calls
// from inside the loader, knows whom it hears from.
Module* loadingModule = nullptr;

#if defined(_WIN32)
// The system's loader (LoadLibrary, GetProcAddress, FreeLibrary) under the
// names Module::load below uses. A module's dependency corvanehost.dll is
// found already loaded, by its name.

std::string moduleFileName(const std::string& name) {
    return name + ".dll";
}

template <class F> static void resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
}

static void* dlopen(const char* path, int) {
    // A full path with backslashes, as LoadLibraryEx wants it with
    // LOAD_WITH_ALTERED_SEARCH_PATH.
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    std::string native = n > 0 && n < sizeof full ? std::string(full, n) : std::string(path);
    for (char& c : native)
        if (c == '/')
            c = '\\';
    // No message box for a library that cannot be loaded: the error is reported.
    UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(mode);
    return module;
}

static const char* dlerror() {
    static char text[300];
    DWORD code = GetLastError();
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    if (n == 0)
        std::snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(code));
    return text;
}

static void dlclose(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}

#define RTLD_NOW 0
#define RTLD_LOCAL 0
#else
std::string moduleFileName(const std::string& name) {
    return name + ".so";
}

template <class F> static void resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
}
#endif

Module* Module::load(const std::string& path, const std::string& name) {
    Module* m = new Module;
    m->name = name;
    m->path = path;
    loadingModule = m;
    m->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    loadingModule = nullptr;
    if (!m->handle) {
        const char* why = dlerror();
        delete m;
        throw Error("module '" + shown(name) + "' cannot be loaded: " + shown(why ? why : path, 200));
    }
    resolve(m->handle, "cvcInit", m->cvcInit);
    resolve(m->handle, "cvcExit", m->cvcExit);
    resolve(m->handle, "GetModuleVersion", m->GetModuleVersion);
    resolve(m->handle, "ModuleDate", m->ModuleDate);
    resolve(m->handle, "InitModule", m->InitModule);
    resolve(m->handle, "ExitModule", m->ExitModule);
    if (!m->cvcInit || !m->cvcExit) {
        std::string missing = !m->cvcInit ? "cvcInit" : "cvcExit";
        unload(m);
        throw Error("module '" + shown(name) + "' (" + shown(path, 160) + ") has no " + missing);
    }
    return m;
}

void* openLibrary(const std::string& path, std::string* error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char* why = dlerror();
        *error = why ? why : path;
    }
    return handle;
}

void* librarySymbol(void* handle, const char* name) {
    void* symbol = nullptr;
    if (handle && name)
        resolve(handle, name, symbol);
    return symbol;
}

void closeLibrary(void* handle) {
    if (handle)
        dlclose(handle);
}

void Module::unload(Module* module) {
    if (!module)
        return;
    if (module->handle)
        dlclose(module->handle);
    delete module;
}

} // namespace host
