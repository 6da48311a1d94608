#!/usr/bin/env bash
# The four modules and the outside test module (tests/package/outside-module,
# built against an installation as the package test builds it) checked
# against the host's contract with `corvane check`. Needs a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# Roverkin with each kind of vehicle.
for class in RoverkinCar RoverkinTruck RoverkinBike Watchpod ZellarinOmbilic ZellarinPortique; do
  build/corvane check "$class" --root examples --modules build/Modules || status=1
done

work=build/check-outside
rm -rf "$work"
cmake --install build --prefix "$work/prefix" >/dev/null
cmake -S tests/package/outside-module -B "$work/build" -DCMAKE_PREFIX_PATH="$PWD/$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
"$work/prefix/bin/corvane" check Beacon --root tests/package/outside-module --modules "$work/build/Modules" || status=1
exit $status
