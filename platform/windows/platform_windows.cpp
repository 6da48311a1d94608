// Windows services behind platform.h: the real system calls.
#include "platform.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID reserved) {
    return moduleLibraryEntry(hModule, reason, reserved) ? TRUE : FALSE;
}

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

} // namespace platform
