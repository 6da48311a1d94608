#!/usr/bin/env bash
# Fuzzing: builds the fuzz targets of fuzz/ with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/ (or FUZZ_BUILD), then
#   1. replays every seed (fuzz/corpus/<target>/) and every past finding
#      (fuzz/findings/<target>/) once: a fixed regression gate, the same
#      inputs on every run;
#   2. fuzzes each target for a bounded time from those inputs.
# Fails on any finding (a crash, a sanitizer report, a leak, an exception
# other than the host's error for bad input, a save that does not load, a
# target's own check).
#
#   FUZZ_SECONDS   seconds of fuzzing per target (default 8; 0: replay only)
#   FUZZ_TARGETS   targets to run, separated by blanks (default: all)
#   FUZZ_JOBS      build jobs (default: nproc)
#   FUZZ_BUILD     build folder (default: build-fuzz)
#
# Findings are kept in <build folder>/findings/<target>/ with their logs;
# the log names the command that reproduces each one.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-8}"
jobs="${FUZZ_JOBS:-$(nproc)}"
build="${FUZZ_BUILD:-build-fuzz}"

scripts/install-deps.sh
scripts/install-packages.sh clang libclang-rt-14-dev

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
link="-fsanitize=address,undefined"
echo "== building the fuzz targets (clang)"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" -DCMAKE_EXE_LINKER_FLAGS="$link" \
  >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all >/dev/null
built=$SECONDS

all=()
for f in fuzz/corpus/*/; do all+=("$(basename "$f")"); done
read -r -a targets <<<"${FUZZ_TARGETS:-${all[*]}}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
# What every run of a target is given.
common=(-timeout=20 -rss_limit_mb=2048)

failed=0
replayed=0
passed=0
rm -rf "$build/findings"
# A failed run: its log's findings, and the command that reproduces each.
report() { # target log input...
  local t="$1" log="$2"
  shift 2
  echo "fuzz $t: FINDING (log: $log)"
  grep -E 'ERROR|FINDING|runtime error|SUMMARY|deadly' "$log" | head -10 || true
  for input in "$@"; do
    echo "  reproduce: $build/fuzz/fuzz_$t $input"
  done
  failed=$((failed + 1))
}

echo "== replaying the seeds and past findings"
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "fuzz $t: no such target ($bin)"
    failed=$((failed + 1))
    continue
  fi
  findings="$build/findings/$t"
  mkdir -p "$findings"
  mapfile -t inputs < <(find "fuzz/corpus/$t" "fuzz/findings/$t" -type f 2>/dev/null | sort)
  log="$findings/replay.log"
  # Each file once, no fuzzing; the first failure stops the replay: it is
  # the input named last in the log.
  if "$bin" "${common[@]}" -close_fd_mask=3 "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz $t: replayed ${#inputs[@]} inputs"
    replayed=$((replayed + 1))
  else
    last=$(grep -o '^Running: .*' "$log" | tail -1 | cut -c10-)
    cp "$last" "$findings/" 2>/dev/null || true
    report "$t" "$log" "$last"
  fi
done

replayedAt=$SECONDS
if [ "$seconds" -gt 0 ]; then
  echo "== fuzzing ${seconds} s per target"
  for t in "${targets[@]}"; do
    bin="$build/fuzz/fuzz_$t"
    [ -x "$bin" ] || continue
    work="$build/work/$t"
    findings="$build/findings/$t"
    rm -rf "$work"
    mkdir -p "$work" "$findings"
    log="$findings/fuzz.log"
    seeds=("fuzz/corpus/$t")
    [ -d "fuzz/findings/$t" ] && seeds+=("fuzz/findings/$t")
    # The committed inputs are read, never written: new inputs go to $work.
    if "$bin" "$work" "${seeds[@]}" "${common[@]}" -max_total_time="$seconds" -artifact_prefix="$findings/" \
        -close_fd_mask=3 -print_final_stats=1 >"$log" 2>&1; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
      echo "fuzz $t: ok ($runs runs in ${seconds} s)"
      passed=$((passed + 1))
    else
      mapfile -t written < <(grep -o 'Test unit written to .*' "$log" | cut -c22-)
      report "$t" "$log" "${written[@]}"
    fi
  done
fi
echo "fuzz stage: $SECONDS s (build $built s, replay $((replayedAt - built)) s, fuzzing $((SECONDS - replayedAt)) s)"
echo "fuzz: $replayed targets replayed, $passed fuzzed without a finding, $failed failed"
[ "$failed" -eq 0 ]
