// Linux equivalents of the Windows services in platform.h.
#include "platform.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include "host_keyboard.h"

namespace {

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// "Name.dll" also answers to "Name.so" on Linux.
bool moduleNameMatches(const char* path, const char* moduleName) {
    // For example, with moduleName "Sound.dll" (n is 9), the base "Sound.so" matches because its
    // first 5 characters are "Sound" and base+5 is ".so". The ".dll" test ignores case; the stem
    // does not.
    const char* base = baseName(path);
    if (std::strcmp(base, moduleName) == 0)
        return true;
    size_t n = std::strlen(moduleName);
    if (n > 4 && strcasecmp(moduleName + n - 4, ".dll") == 0)
        return std::strncmp(base, moduleName, n - 4) == 0 && std::strcmp(base + n - 4, ".so") == 0;
    return false;
}

struct Search {
    const char* moduleName;
    const char* path;
};

// A dl_iterate_phdr callback: returning 1 stops the walk at the first match. Entries with an empty
// name, such as the main program, are skipped.
int visit(struct dl_phdr_info* info, size_t, void* data) {
    Search* search = static_cast<Search*>(data);
    if (info->dlpi_name && info->dlpi_name[0] && moduleNameMatches(info->dlpi_name, search->moduleName)) {
        search->path = info->dlpi_name;
        return 1;
    }
    return 0;
}

} // namespace

namespace platform {

void* ownExport(HINSTANCE self, const char* name) {
    if (!self || !name)
        return nullptr;
    void* address = dlsym(self, name);
    if (!address)
        return nullptr;
    // dlsym also searches the object's dependencies; keep only our own.
    struct link_map* map = nullptr;
    Dl_info info;
    // The symbol is kept only when the object dladdr finds for it has the load address recorded in
    // self's link map.
    if (dlinfo(self, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(address, &info))
        return nullptr;
    return reinterpret_cast<uintptr_t>(info.dli_fbase) == map->l_addr ? address : nullptr;
}

HINSTANCE findLoadedModule(const char* moduleName) {
    if (!moduleName || !moduleName[0])
        return nullptr;
    Search search{moduleName, nullptr};
    dl_iterate_phdr(visit, &search);
    if (!search.path)
        return nullptr;
    // RTLD_NOLOAD returns a handle only for an object already loaded. The reference it adds is
    // dropped at once, and the handle stays usable while the object remains loaded.
    void* handle = dlopen(search.path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // still loaded by whoever loaded it
    return handle;
}

void* moduleExport(HINSTANCE module, const char* name) {
    // As GetProcAddress: the library's own exports, not its dependencies'.
    return ownExport(module, name);
}

short asyncKeyState(int virtualKey) {
    return cvhostAsyncKeyState(virtualKey);
}

std::FILE* createNewFile(const char* path) {
    if (!path)
        return nullptr;
    // O_EXCL with O_CREAT makes the existence check and the creation one step; O_CLOEXEC keeps the
    // descriptor from child programs.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    // If fdopen fails, the descriptor is closed, but the created empty file stays.
    if (!file)
        ::close(fd);
    return file;
}

} // namespace platform
