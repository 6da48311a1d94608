#!/usr/bin/env bash
# CI: the Windows build (docs/windows.md).
#   1. the four module DLLs for 32-bit Windows, and their export and import
#      tables checked;
#   2. the host, corvane.exe, the module DLLs and the tests for 64-bit
#      Windows, the tests run under wine64, and corvane.exe's runs of the
#      shipped examples compared with those of the Linux corvane.
# Installs the cross compilers and wine64 when missing. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
jobs=$(nproc)
elapsed() { echo "   ($(($(date +%s) - started)) s so far)"; }

scripts/install-packages.sh --no-recommends cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 googletest \
  libcli11-dev nlohmann-json3-dev python3
elapsed

echo "== 32-bit Windows: the module DLLs"
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCORVANE_TESTS=OFF >/dev/null
cmake --build build-win32 -j"$jobs" --target all_modules >/dev/null
scripts/check-dll-exports.sh build-win32 i386
elapsed

echo "== 64-bit Windows: host, corvane.exe, module DLLs and tests"
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-win64 -j"$jobs" >/dev/null
scripts/check-dll-exports.sh build-win64 x86-64
elapsed

# A throwaway Wine prefix, made before the tests (its first run takes longer
# than the test discovery waits), and its server stopped at the end.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
echo "== wine64: prefix $WINEPREFIX"
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
elapsed

echo "== 64-bit Windows: the tests under wine64"
ctest --test-dir build-win64 --output-on-failure -j"$jobs"
elapsed

echo "== corvane.exe under wine64 against the Linux corvane"
if [ ! -f build/CMakeCache.txt ]; then
  scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$jobs" --target corvane all_modules >/dev/null
scripts/compare-windows-runs.sh build build-win64
elapsed
echo "windows: all checks passed in $(($(date +%s) - started)) s"
