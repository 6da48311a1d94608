#include "host/module_library.h"

#include <dlfcn.h>

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

// The module being loaded, so that InitLib, which its library entry calls
// from inside the loader, knows whom it hears from.
Module* loadingModule = nullptr;

std::string moduleFileName(const std::string& name) {
    return name + ".so";
}

template <class F> static void resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
}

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

void Module::unload(Module* module) {
    if (!module)
        return;
    if (module->handle)
        dlclose(module->handle);
    delete module;
}

} // namespace host
