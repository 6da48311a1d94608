// The few operating-system services the modules use. On Windows each is
// the system call of the same purpose; on Linux the loaded shared objects
// stand for Windows modules and the stand-in host's keyboard for the
// physical one.
#pragma once

#include <cstdio>

#include "corvane/types.h"

namespace platform {

// Address of an export of the library `self` itself (not of a library it
// depends on); null when it exports no such name.
void* ownExport(HINSTANCE self, const char* name);

// A library already loaded into the process, found by its module name
// ("CorvaneSound.dll"; on Linux the file "CorvaneSound.dll" or
// "CorvaneSound.so"). Never loads anything; null when it is not loaded.
HINSTANCE findLoadedModule(const char* moduleName);

// Address of an export of a loaded library (of the library itself, not of
// a library it depends on); null when absent.
void* moduleExport(HINSTANCE module, const char* name);

// State of a Windows virtual key on the physical keyboard: bit 0x8000 while
// the key is held, bit 0x0001 when it was pressed since the previous query.
short asyncKeyState(int virtualKey);

// Creates the file `path` and opens it for writing (text mode), only when
// no file of that name exists: the check and the creation are one step of
// the system, so an existing file is never opened, let alone emptied.
// Null when the file exists or cannot be made.
std::FILE* createNewFile(const char* path);

} // namespace platform
