#!/usr/bin/env bash
# A long fuzzing campaign over targets already built in build-fuzz/ (see
# .ci/fuzz.sh), one target at a time at the lowest priority, so that it
# leaves the machine to other work. A finding does not end a target's turn:
# it is kept and the target goes on for the rest of its time.
#
#   fuzz/campaign.sh TARGET:SECONDS ...
#
# Everything goes to FUZZ_CAMPAIGN_DIR (default build-fuzz/campaign): new
# inputs to work/<target>/, findings to findings/<target>/, and one line per
# target (time, inputs, inputs per second of the clock and of the processor
# time the target had, findings) to summary.txt. On a shared
# machine the clock rate is what the target got, the processor rate what
# it would do on an idle core.
set -uo pipefail
cd "$(dirname "$0")/.."

out="${FUZZ_CAMPAIGN_DIR:-build-fuzz/campaign}"
mkdir -p "$out"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

for item in "$@"; do
  t="${item%%:*}"
  seconds="${item##*:}"
  bin="build-fuzz/fuzz/fuzz_$t"
  work="$out/work/$t"
  findings="$out/findings/$t"
  mkdir -p "$work" "$findings"
  start=$(date +%s)
  runs=0
  cpu=0 # ms of processor time (user and system)
  found=0
  round=0
  while :; do
    left=$((seconds - ($(date +%s) - start)))
    [ "$left" -gt 5 ] || break
    round=$((round + 1))
    log="$out/$t.$round.log"
    TIMEFORMAT='%3U %3S'
    { time nice -n 19 "$bin" "$work" "fuzz/corpus/$t" -max_total_time="$left" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -close_fd_mask=3 -print_final_stats=1 >"$log" 2>&1; } 2>"$log.time"
    rc=$?
    cpu=$((cpu + $(awk '{ printf "%d", ($1 + $2) * 1000 }' "$log.time")))
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    runs=$((runs + ${n:-0}))
    if [ "$rc" -ne 0 ]; then
      found=$((found + 1))
      echo "campaign $t: finding in round $round (see $log)"
      # Without final statistics (an abort), count the inputs of the last
      # status line.
      [ -n "$n" ] || runs=$((runs + $(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || echo 0)))
    fi
  done
  spent=$(($(date +%s) - start))
  rate=$((runs / (spent > 0 ? spent : 1)))
  cpuRate=$((runs * 1000 / (cpu > 0 ? cpu : 1)))
  line="$t: ${spent} s, ${runs} inputs, ${rate} inputs/s (${cpu} ms of processor time: ${cpuRate} inputs/s), ${found} findings"
  echo "campaign $line"
  echo "$(date +%H:%M) $line" >>"$out/summary.txt"
done
