// The module's library entry on Windows: the system calls DllMain when the
// library is loaded and unloaded.
#include <windows.h>

#include "library_entry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID reserved) {
    return moduleLibraryEntry(hModule, reason, reserved) ? TRUE : FALSE;
}
