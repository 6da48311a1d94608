#!/usr/bin/env bash
# Builds the frame benchmarks (Release, in a build folder of their own),
# runs them, then counts the instructions of one frame of each case under
# callgrind and prints them as a table.
#
#   bench/run.sh [frame_bench options...]      e.g. --benchmark_min_time=1
#
# Environment: CORVANE_BENCH_BUILD (build folder, default
# /tmp/corvane-bench-build), CORVANE_BENCH_NO_CALLGRIND=1 skips the counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${CORVANE_BENCH_BUILD:-/tmp/corvane-bench-build}")"

"$root/scripts/install-deps.sh"
[ -n "${CORVANE_BENCH_NO_CALLGRIND:-}" ] || "$root/scripts/install-packages.sh" valgrind

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON -DCORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target frame_bench frame_count

# Run in a scratch folder: the towers write their sound library log into
# the working folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

echo
echo "== Time per frame (Google Benchmark; x_bare = time over the bare frame's, same run)"
"$build/bench/frame_bench" "$@"

[ -n "${CORVANE_BENCH_NO_CALLGRIND:-}" ] && exit 0

# Instructions of one frame: two runs of the same case that differ only in
# the number of frames; set-up and tear-down cancel in the difference.

instructions() { # CASE FRAMES [CARS] -> total instructions of the run
  valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    "$build/bench/frame_count" "$@" >/dev/null 2>"$work/err" || {
    cat "$work/err" >&2
    return 1
  }
  awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}

per_frame() { # CASE K1 K2 [CARS] -> instructions per frame
  local a b
  a=$(instructions "$1" "$2" ${4:+"$4"})
  b=$(instructions "$1" "$3" ${4:+"$4"})
  echo $(((b - a) / ($3 - $2)))
}

echo
echo "== Instructions per frame (callgrind, (I(K2) - I(K1)) / (K2 - K1))"
bare=$(per_frame bare 200 1200)
printf '%-48s %14s %10s\n' "case" "instr/frame" "x bare"
row() { # LABEL INSTRUCTIONS
  awk -v l="$1" -v n="$2" -v b="$bare" 'BEGIN { printf "%-48s %14d %10.1f\n", l, n, n / b }'
}
row "bare (one crate)" "$bare"
row "Roverkin car driving" "$(per_frame car 200 1200)"
row "umbilical tower" "$(per_frame tower 200 1200)"
row "service gantry, part moving" "$(per_frame gantry 200 1200)"
row "Watchpod tracking (+ its crate)" "$(per_frame camera 200 1200)"
for n in 100 300 1000; do
  i=$(per_frame cars 10 30 "$n")
  row "$n cars driving" "$i"
  awk -v n="$n" -v i="$i" 'BEGIN { printf "%-48s %14d\n", "  per car", i / n }'
done
# Vehicles that each look another vessel up by name every step.
for n in 100 1000; do
  i=$(per_frame listeners 10 30 "$n")
  row "$n cars listening (Listen_From)" "$i"
  awk -v n="$n" -v i="$i" 'BEGIN { printf "%-48s %14d\n", "  per car", i / n }'
done
# The scale run: N cars with N/10 towers, N/10 gantries and 10 cameras.
for n in 100 1000; do
  i=$(per_frame scale 5 15 "$n")
  row "scale: $n cars, $((n / 10)) towers and gantries, 10 cameras" "$i"
  awk -v n="$n" -v i="$i" 'BEGIN { printf "%-48s %14d\n", "  per car", i / n }'
done
