#!/usr/bin/env bash
# Builds corvane and the modules and packs the installation tree into
# build/Corvane-VERSION-Linux.tar.gz (unpack it anywhere and run its
# bin/corvane).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cpack --config build/CPackConfig.cmake -B build
