// What a module library exchanges with the host when it is loaded, and
// the exports the host looks for.
//
//   cvcInit(hVessel, flightmodel) -> VESSEL*   one object per vessel
//   cvcExit(VESSEL*)                           destroys that object
//   GetModuleVersion() -> int                  version, from Date2Int
//   ModuleDate() -> const char*                build date text (optional)
//   InitModule(), ExitModule(hinst)            module hooks (optional)
#pragma once

#include "corvane/types.h"

// Tells the host that a module library has been loaded. Called by the
// module's library entry point at process attach. [load]
CVAPI void InitLib(HINSTANCE hModule);

// Converts a date text "Mmm dd yyyy" (English month abbreviation, day,
// four-digit year) into the integer yyyymmdd; 0 for a text that is not
// such a date.
CVAPI int Date2Int(const char* date);

// Reasons given to a module's library entry point (the same values as the
// system's, which <windows.h> defines as macros when it came first).
#if !defined(DLL_PROCESS_ATTACH)
enum : DWORD {
    DLL_PROCESS_DETACH = 0,
    DLL_PROCESS_ATTACH = 1,
    DLL_THREAD_ATTACH = 2,
    DLL_THREAD_DETACH = 3,
};
#endif
