#!/usr/bin/env bash
# Runs the shipped example scenarios with the Linux corvane and with the
# Windows corvane.exe under wine64, and compares what each printed, the
# scenario it saved, its host log and its journal of host calls:
#
#   scripts/compare-windows-runs.sh LINUX_BUILD WINDOWS_BUILD
#
# WINDOWS_BUILD is a build made with cmake/mingw-w64-x86_64.cmake. Carriage
# returns are stripped and the runs' own paths made alike. The two C
# libraries' trigonometric functions may differ in the last bit, so numbers
# are compared within a relative 1e-9 or one unit of their last printed digit
# (scripts/compare_numbers.py); everything else must be the same. Exits
# non-zero when any run fails or differs.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:?usage: $0 LINUX_BUILD WINDOWS_BUILD}
windows=${2:?usage: $0 LINUX_BUILD WINDOWS_BUILD}
run_wine=$PWD/cmake/wine-run.sh
[ -x "$linux/corvane" ] || { echo "$linux/corvane: not built" >&2; exit 2; }
[ -f "$windows/corvane.exe" ] || { echo "$windows/corvane.exe: not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
examples=$PWD/examples

# name | arguments after the scenario (relative to examples/Scenarios)
cases=(
  "demo|demo.scn --time 20"
  "launchpad|launchpad.scn --keys launchpad.keys --time 90"
  "towing|towing.scn --keys towing.keys --time 25"
  "modules|"
)

failures=0
for case in "${cases[@]}"; do
  name=${case%%|*}
  arguments=${case#*|}
  for side in linux windows; do
    dir=$work/$name/$side
    mkdir -p "$dir"
    if [ "$side" = linux ]; then
      program=("$PWD/$linux/corvane")
      modules=$PWD/$linux/Modules
    else
      program=("$run_wine" "$PWD/$windows/corvane.exe")
      modules=$PWD/$windows/Modules
    fi
    set +e
    if [ "$name" = modules ]; then
      (cd "$dir" && "${program[@]}" modules --modules "$modules" >out.txt 2>&1)
    else
      # shellcheck disable=SC2086 # the arguments are words
      (cd "$examples/Scenarios" && "${program[@]}" run $arguments --root "$examples" --modules "$modules" \
        --log "$dir/corvane.log" --journal "$dir/journal.jsonl" --save "$dir/saved.scn" >"$dir/out.txt" 2>&1)
    fi
    status=$?
    set -e
    echo "$status" >"$dir/status"
    # Paths are the run's own: make them alike.
    for f in "$dir"/*; do
      tr -d '\r' <"$f" | sed -e "s#$modules#MODULES#g" -e "s#$dir#RUN#g" >"$f.norm"
    done
  done
  verdict=same
  notes=()
  for f in status out.txt corvane.log journal.jsonl saved.scn; do
    [ -e "$work/$name/linux/$f.norm" ] || [ -e "$work/$name/windows/$f.norm" ] || continue
    if ! note=$(python3 "$PWD/scripts/compare_numbers.py" "$work/$name/linux/$f.norm" "$work/$name/windows/$f.norm"); then
      verdict=different
      echo "== $name: $f differs (Linux, then Windows):"
      echo "$note"
    elif [ -n "$note" ]; then
      notes+=("$f: $note")
    fi
  done
  if [ "$(cat "$work/$name/linux/status")" != 0 ]; then
    verdict="failed (status $(cat "$work/$name/linux/status"))"
    cat "$work/$name/linux/out.txt"
  fi
  lines=0
  [ -e "$work/$name/linux/journal.jsonl" ] && lines=$(wc -l <"$work/$name/linux/journal.jsonl")
  echo "$name: $verdict ($lines host calls in the journal)${notes[*]:+; ${notes[*]}}"
  [ "$verdict" = same ] || failures=$((failures + 1))
done

if [ $failures -ne 0 ]; then
  echo "compare-windows-runs: $failures of ${#cases[@]} runs differ between Linux and Windows"
  exit 1
fi
echo "compare-windows-runs: ${#cases[@]} runs alike on Linux and on Windows (wine64)"
