# Shared part of the toolchain files mingw-w64-i686.cmake and
# mingw-w64-x86_64.cmake: Debian's mingw-w64 cross compilers
# (g++-mingw-w64-i686, g++-mingw-w64-x86-64). Before including this file a
# toolchain file sets CORVANE_MINGW_TRIPLE (the target) and
# CORVANE_MINGW_THREADS: "win32" (no std::thread nor std::mutex, no thread
# library needed) or "posix" (both, over the winpthread library).
set(CMAKE_SYSTEM_NAME Windows)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANE_MINGW_THREADS)
set(CMAKE_SYSTEM_VERSION 6.1) # Windows 7 and later

find_program(CORVANE_MINGW_CXX NAMES ${CORVANE_MINGW_TRIPLE}-g++-${CORVANE_MINGW_THREADS} REQUIRED)
find_program(CORVANE_MINGW_CC NAMES ${CORVANE_MINGW_TRIPLE}-gcc-${CORVANE_MINGW_THREADS} REQUIRED)
set(CMAKE_CXX_COMPILER ${CORVANE_MINGW_CXX})
set(CMAKE_C_COMPILER ${CORVANE_MINGW_CC}) # GoogleTest's project enables C
set(CMAKE_RC_COMPILER ${CORVANE_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${CORVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libgcc, libstdc++, and winpthread with posix
# threads) is linked into every program and library, so that each imports
# only system DLLs and, for the modules, the host.
if(CORVANE_MINGW_THREADS STREQUAL "posix")
  set(runtime "-static")
else()
  set(runtime "-static-libgcc -static-libstdc++")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${runtime}")
unset(runtime)
