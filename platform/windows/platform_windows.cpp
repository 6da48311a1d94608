// Windows services behind platform.h: the real system calls.
#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace platform {

void* ownExport(HINSTANCE self, const char* name) {
    return self && name ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(self), name)) : nullptr;
}

HINSTANCE findLoadedModule(const char* moduleName) {
    // GetModuleHandle finds loaded modules only; it never loads one.
    return moduleName ? static_cast<HINSTANCE>(GetModuleHandleA(moduleName)) : nullptr;
}

void* moduleExport(HINSTANCE module, const char* name) {
    return module && name ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
}

short asyncKeyState(int virtualKey) {
    return GetAsyncKeyState(virtualKey);
}

std::FILE* createNewFile(const char* path) {
    if (!path)
        return nullptr;
    // _O_EXCL with _O_CREAT fails on an existing file in every C runtime
    // the modules are linked with, where fopen's "x" may be ignored.
    const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "w");
    if (!file)
        _close(fd);
    return file;
}

} // namespace platform
