#!/usr/bin/env bash
# scripts/plot_trace.py on the trace of a real run: it draws a PNG picture
# of every kind of panel with the names the trace gives, shows states below
# 0, marks 0 and 1 on lanes, and a bad panel is an error that names it.
# Usage: plot_trace_test.sh CORVANE SOURCE_DIR WORK_DIR
set -euo pipefail
corvane=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
scenarios="$source/examples/Scenarios"
plot=("/usr/bin/python3" "$source/scripts/plot_trace.py")
"$corvane" run "$scenarios/launchpad.scn" --keys "$scenarios/launchpad.keys" --time 75 \
  --trace "$work/trace.jsonl" --trace-every 10 --log "$work/corvane.log" >/dev/null
"${plot[@]}" "$work/trace.jsonl" Tower:anims Tower:thrusters:0 Gantry:anims::lanes Rocket:alt -o "$work/plot.png" \
  --title "test"
is_png() { head -c 8 "$1" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "not a PNG: $1"; exit 1; }; }
is_png "$work/plot.png"

# The showcase: its parts named by the classes' configurations, no labels file.
"$corvane" run "$scenarios/showcase.scn" --trace "$work/showcase.jsonl" --trace-every 10 --pictures "$work/shots" \
  >/dev/null
grep -q '"names":{"vessel":"Tower","anims":{"0":"arm HT"' "$work/showcase.jsonl" ||
  { echo "no names of the tower's parts in the trace"; exit 1; }
"${plot[@]}" "$work/showcase.jsonl" Truck:anims::lanes Truck:lights::lanes Truck:heading Truck:position Truck:speed \
  camera -o "$work/showcase.png"
is_png "$work/showcase.png"

# The panels' ranges, read back from the figure: a steering below 0 widens
# the range; every lane has its 0 and 1 marked.
PYTHONPATH="$source/scripts" /usr/bin/python3 - <<'EOF'
import matplotlib.pyplot as plt
import plot_trace

rows = [{"t": t, "anims": [s, 0.5]} for t, s in [(0, 0), (1, -0.4), (2, 0.3)]]  # steering, wheels
names = {("Car", "anim", 0): "steering"}
fig, ax = plt.subplots()
plot_trace.plot_parts(ax, rows, "Car", "anims", None, False, names)
low, high = ax.get_ylim()
assert low < -0.4 and high > 1, f"range {low}..{high} hides the steering"
assert [t.get_text() for t in ax.get_legend().get_texts()] == ["steering", "anim 1"]

fig, ax = plt.subplots()
plot_trace.plot_parts(ax, rows, "Car", "anims", None, True, names)
right = [a for a in fig.axes if a is not ax][0]
# From the bottom up: each lane's 0 below its 1, below the next lane's 0.
marks = sorted(zip(right.get_yticks(), [t.get_text() for t in right.get_yticklabels()]))
assert [m for _, m in marks] == ["0", "1", "0", "1"], f"lane marks {marks}"
steering = ax.get_lines()[0].get_ydata()  # the top lane
zero = marks[2][0]
assert min(steering) < zero and min(steering) > marks[1][0], f"the steering below 0 leaves its lane: {steering}"
EOF

for bad in "Tower:wheels|bad panel 'Tower:wheels'" "Nobody:alt|no vessel 'Nobody'" "Tower:alt:1|bad panel"; do
  panel=${bad%%|*} expected=${bad#*|}
  if out=$("${plot[@]}" "$work/trace.jsonl" "$panel" -o "$work/bad.png" 2>&1); then
    echo "accepted: $panel"; exit 1
  fi
  grep -q "$expected" <<<"$out" || { echo "unexpected message for $panel: $out"; exit 1; }
done
grep -v '"camera"' "$work/trace.jsonl" >"$work/no-camera.jsonl"
if out=$("${plot[@]}" "$work/no-camera.jsonl" camera -o "$work/bad.png" 2>&1); then
  echo "a camera panel without camera records was accepted"; exit 1
fi
grep -q "no camera records" <<<"$out" || { echo "unexpected message: $out"; exit 1; }
echo "plot_trace: ok"
