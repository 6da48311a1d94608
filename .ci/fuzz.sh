#!/usr/bin/env bash
# Fuzzing: builds the fuzz targets of fuzz/ with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/ and runs each
# over its committed corpus fuzz/corpus/<target>/ for a bounded time.
# Fails on any finding (a crash, a sanitizer report, a leak, an exception
# other than the host's error for bad input, a save that does not load).
#
#   FUZZ_SECONDS   seconds per target (default 30)
#   FUZZ_TARGETS   targets to run, separated by blanks (default: all)
#   FUZZ_JOBS      build jobs (default: nproc)
#
# Findings are kept in build-fuzz/findings/<target>/; reproduce one with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
jobs="${FUZZ_JOBS:-$(nproc)}"

scripts/install-deps.sh
scripts/install-packages.sh clang libclang-rt-14-dev

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
link="-fsanitize=address,undefined"
echo "== building the fuzz targets (clang)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" -DCMAKE_EXE_LINKER_FLAGS="$link" \
  >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_all >/dev/null

all=()
for f in fuzz/corpus/*/; do all+=("$(basename "$f")"); done
read -r -a targets <<<"${FUZZ_TARGETS:-${all[*]}}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

failed=0
passed=0
for t in "${targets[@]}"; do
  bin="build-fuzz/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "fuzz $t: no such target ($bin)"
    failed=$((failed + 1))
    continue
  fi
  work="build-fuzz/work/$t"
  findings="build-fuzz/findings/$t"
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  log="build-fuzz/findings/$t.log"
  # The committed corpus is read, never written: new inputs go to $work.
  if "$bin" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -max_len=65536 -artifact_prefix="$findings/" -close_fd_mask=3 -print_final_stats=1 >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: ok ($runs runs in ${seconds} s)"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FINDING (see $log and $findings/)"
    grep -E 'ERROR|FINDING|runtime error|SUMMARY|deadly|Test unit written' "$log" | head -20 || true
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
