// The module's library entry on Linux: static constructors and destructors
// of the shared object stand for the system's load and unload calls.
#include <dlfcn.h>

#include "library_entry.h"

namespace {

// Handle of the shared object that contains this code, or null.
HINSTANCE selfHandle() {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&selfHandle), &info) || !info.dli_fname)
        return nullptr;
    // NOLOAD finds the object already mapped; closing again leaves its
    // reference count as the loader set it, and the handle stays valid for
    // as long as the object is loaded.
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle;
}

__attribute__((constructor)) void onLibraryLoad() {
    moduleLibraryEntry(selfHandle(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void onLibraryUnload() {
    moduleLibraryEntry(selfHandle(), DLL_PROCESS_DETACH, nullptr);
}

} // namespace
