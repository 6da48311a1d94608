#!/usr/bin/env bash
# Runs a Windows program of the x86-64 build under wine64, as ctest and
# gtest_discover_tests do through CMAKE_CROSSCOMPILING_EMULATOR: Wine's own
# messages off, carriage returns stripped from standard output, the
# program's exit status kept. WINEPREFIX: a throwaway prefix unless set.
set -o pipefail
WINE=${CORVANE_WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/corvane-wine-$(id -u)}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
"$WINE" "$@" | tr -d '\r'
