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
# The scenario's RUN_ lines give the time, the key script and the labels;
# the output folder (its pictures and log) is moved into build/.
./build/corvane run examples/Scenarios/showcase.scn --pictures "$out" --map "$out/map.png" \
  --trace "$out/trace.jsonl" --trace-every 5 --save "$out/saved.scn" \
  --film "$out/showcase.mp4" --film-camera orbit --film-fps 25
# The trace names the parts (from the classes' configurations and the labels).
/usr/bin/python3 scripts/plot_trace.py "$out/trace.jsonl" Tower:anims Tower:thrusters Gantry:anims::lanes \
  Truck:anims::lanes Truck:position -o "$out/timeline.png" \
  --title "Showcase: tower arms, vent and lamps, gantry parts, and the tow truck against time"
echo "  plot of the tower, the gantry and the truck against time: $out/timeline.png"

echo
echo "== Driving: a car on hills, a truck driven from the car's keyboard, then a motorcycle"
./build/corvane run examples/Scenarios/drive.scn --hud "$out/car-hud.png" --hud-at 3 --log "$out/drive.log" \
  --film "$out/drive.mp4" --film-camera ground --film-fps 25
