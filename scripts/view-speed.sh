#!/usr/bin/env bash
# Measures the live window on the showcase: 1024x768, on a virtual display
# (Xvfb) drawn by Mesa's software rasteriser, the showcase's key script
# playing. Prints the drawings per second and what a drawing and a
# simulation frame cost, measured in the same run (docs/performance.md).
#
#   scripts/view-speed.sh [SECONDS]     simulation time to run (default 60)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$here/scripts/install-deps.sh"
build="${CORVANE_BUILD:-$here/build}"
if [ ! -x "$build/corvane" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target corvane all_modules >/dev/null
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$build/corvane" view "$here/examples/Scenarios/showcase.scn" --keys "$here/examples/Scenarios/showcase.keys" \
  --size 1024x768 --time "$seconds" --speed --log "$out/corvane.log" --pictures "$out"
