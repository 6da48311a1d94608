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
trap 'rm -f "$seen"' EXIT

# One run: its output passes through as it comes and is kept in $seen as
# well; standard error stays standard error.
run() {
  : >"$seen"
  { "$WINE" "$@" 2>&1 1>&3 3>&- | tee -a "$seen" >&2; } 3>&1 | tr -d '\r' | tee -a "$seen"
  # The program's status: the first command of the inner pipeline.
  return "${PIPESTATUS[0]}"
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
