// The library entry point shared by every module: it introduces the module
// to the host and finds the exit entry to call when the library unloads.
#include "library_entry.h"

#include "corvane/module.h"
#include "platform.h"

namespace {

typedef void (*ExitEntry)(HINSTANCE);

// Written only at process attach, read at detach; the host loads and
// unloads a library from one thread.
ExitEntry exitEntry = nullptr;

} // namespace

int moduleLibraryEntry(HINSTANCE self, DWORD reason, void*) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // The entry never fails and lets nothing out, whatever InitLib does.
        try {
            InitLib(self);
        } catch (...) {
        }
        exitEntry = reinterpret_cast<ExitEntry>(platform::ownExport(self, "ExitModule"));
        if (!exitEntry)
            exitEntry = reinterpret_cast<ExitEntry>(platform::ownExport(self, "cpcDLLExit"));
        break;
    case DLL_PROCESS_DETACH:
        if (exitEntry)
            exitEntry(self);
        break;
    default:
        break;
    }
    return 1;
}
