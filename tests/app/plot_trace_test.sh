#!/usr/bin/env bash
# scripts/plot_trace.py on the trace of a real run: it draws a PNG picture,
# and a bad panel is an error that names it.
# Usage: plot_trace_test.sh CORVANE SOURCE_DIR WORK_DIR
set -euo pipefail
corvane=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
scenarios="$source/examples/Scenarios"
"$corvane" run "$scenarios/launchpad.scn" --keys "$scenarios/launchpad.keys" --time 75 \
  --trace "$work/trace.jsonl" --trace-every 10 --log "$work/corvane.log" >/dev/null
/usr/bin/python3 "$source/scripts/plot_trace.py" "$work/trace.jsonl" Tower:anims Tower:thrusters:0 \
  Gantry:anims::lanes Rocket:alt -o "$work/plot.png" --title "test"
head -c 8 "$work/plot.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "not a PNG: $work/plot.png"; exit 1; }
if out=$(/usr/bin/python3 "$source/scripts/plot_trace.py" "$work/trace.jsonl" Tower:wheels -o "$work/bad.png" 2>&1); then
  echo "a bad panel was accepted"; exit 1
fi
grep -q "bad panel 'Tower:wheels'" <<<"$out" || { echo "unexpected message: $out"; exit 1; }
if out=$(/usr/bin/python3 "$source/scripts/plot_trace.py" "$work/trace.jsonl" Nobody:alt -o "$work/bad.png" 2>&1); then
  echo "a missing vessel was accepted"; exit 1
fi
grep -q "no vessel 'Nobody'" <<<"$out" || { echo "unexpected message: $out"; exit 1; }
echo "plot_trace: ok"
