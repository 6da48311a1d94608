#!/usr/bin/env bash
# Runs a Windows program of the x86-64 build under wine64, as ctest and
# gtest_discover_tests do through CMAKE_CROSSCOMPILING_EMULATOR: Wine's own
# messages off, carriage returns stripped from standard output, the
# program's exit status kept. WINEPREFIX: a throwaway prefix unless set.
#
# A program that Wine itself lost (its output holds "wine client error:",
# the connection to the Wine server broke) is run once more, unless it also
# failed by itself: a test assertion ("...: Failure", "[  FAILED  ]") or a C
# assertion ("Assertion failed"). Its first output stays above the second,
# after a line that says so; the status is the second run's.
set -o pipefail
WINE=${CORVANE_WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/corvane-wine-$(id -u)}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

seen=$(mktemp "${TMPDIR:-/tmp}/corvane-wine-run.XXXXXX") || exit 125
errors=$(mktemp "${TMPDIR:-/tmp}/corvane-wine-run.XXXXXX") || exit 125
trap 'rm -f "$seen" "$errors"' EXIT

# One run: its standard output passes through as it comes; its standard
# error goes to a file, shown on standard error when the program has
# ended. (The Wine server that a program may start keeps the standard error
# it was given open for a few seconds after the program: a pipe there would
# hold this script until the server ends.) Both are kept in $seen.
run() {
  "$WINE" "$@" 2>"$errors" | tr -d '\r' | tee "$seen"
  local status=${PIPESTATUS[0]}
  cat "$errors" >&2
  cat "$errors" >>"$seen"
  return "$status"
}

run "$@"
status=$?
if [ "$status" -ne 0 ] && grep -q 'wine client error:' "$seen" &&
  ! grep -qE '(: Failure$|^\[  FAILED  \]|Assertion failed)' "$seen"; then
  echo "wine-run.sh: Wine lost the program (wine client error, status $status); running it once more" >&2
  run "$@"
  status=$?
fi
exit "$status"
