# Toolchain file: 32-bit Windows, the modules' real platform, with Debian's
# g++-mingw-w64-i686. Win32 threads (the modules start no thread), unless
# -DCORVANE_MINGW_THREADS=posix (needed to build the tests: GoogleTest uses
# std::mutex).
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCORVANE_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CORVANE_MINGW_TRIPLE i686-w64-mingw32)
if(NOT CORVANE_MINGW_THREADS)
  set(CORVANE_MINGW_THREADS win32)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
