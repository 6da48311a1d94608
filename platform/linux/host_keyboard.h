// The stand-in host's physical keyboard, by Windows virtual key code, as
// the system's async key state: bit 0x8000 while the key is held, bit
// 0x0001 when it was pressed since the previous query. The modules read it
// on Linux only; on Windows they read the real keyboard.
#pragma once

#include "corvane/types.h"

extern "C" CVAPI short cvhostAsyncKeyState(int virtualKey);
