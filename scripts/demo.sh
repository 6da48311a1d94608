#!/usr/bin/env bash
# Builds corvane and the modules, then runs the shipped example scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target corvane all_modules
./build/corvane run examples/Scenarios/demo.scn --time 20 --log build/demo.log --save build/demo-saved.scn
echo "log: build/demo.log, saved scenario: build/demo-saved.scn"
