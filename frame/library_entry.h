// The library entry logic of a module, run by the platform when the
// library is loaded (DLL_PROCESS_ATTACH) and unloaded (DLL_PROCESS_DETACH).
// Defined by the module frame. Returns nonzero for success.
#pragma once

#include "corvane/module.h" // DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH
#include "corvane/types.h"

int moduleLibraryEntry(HINSTANCE self, DWORD reason, void* reserved);
