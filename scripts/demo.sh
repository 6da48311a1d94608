#!/usr/bin/env bash
# Builds corvane and the modules, then runs the showcase: all four modules
# at once on a launch pad among hills (examples/Scenarios/showcase.scn with
# its key script), and draws its pictures into build/showcase/: head-up
# displays, 3D views, a map, a plot, and a film of the whole run drawn
# offscreen (showcase.mp4). Then drives the three kinds of Roverkin vehicle
# (examples/Scenarios/drive.scn) and films that from the ground.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target corvane all_modules
out=build/showcase
mkdir -p "$out"
./build/corvane run examples/Scenarios/showcase.scn --keys examples/Scenarios/showcase.keys --time 90 \
  --labels examples/Scenarios/showcase.labels --pictures "$out" --map "$out/map.png" \
  --trace "$out/trace.jsonl" --trace-every 5 --log "$out/corvane.log" --save "$out/saved.scn" \
  --film "$out/showcase.mp4" --film-camera orbit --film-fps 25
/usr/bin/python3 scripts/plot_trace.py "$out/trace.jsonl" Tower:anims Tower:thrusters Gantry:anims::lanes \
  --labels examples/Scenarios/showcase.labels -o "$out/timeline.png" \
  --title "Showcase: umbilical tower arms, vent and lamps, and service gantry parts against time"
echo "  plot of the tower and the gantry against time: $out/timeline.png"

echo
echo "== Driving: a car on hills, a truck driven from the car's keyboard, then a motorcycle"
./build/corvane run examples/Scenarios/drive.scn --keys examples/Scenarios/drive.keys --time 50 \
  --labels examples/Scenarios/drive.labels --hud "$out/car-hud.png" --hud-at 3 --log "$out/drive.log" \
  --film "$out/drive.mp4" --film-camera ground --film-fps 25
