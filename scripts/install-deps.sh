#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. The 3D
# view draws with OpenGL through libepoxy, offscreen through Mesa's EGL and
# its software rasteriser, and films through the ffmpeg command.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
  libcairo2-dev nlohmann-json3-dev help2man python3 python3-matplotlib \
  libepoxy-dev libglm-dev libegl1-mesa-dev libegl-mesa0 libgl1-mesa-dri ffmpeg
# The live window (`corvane view`): SDL2 and Dear ImGui; its test runs it on
# a virtual display driven by xdotool.
"$(dirname "$0")/install-packages.sh" libsdl2-dev libimgui-dev xvfb xdotool
