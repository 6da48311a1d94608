#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
  libcairo2-dev python3 python3-matplotlib
# The live window (`corvane view`): SDL2, OpenGL through libepoxy, GLM,
# Dear ImGui; its test runs it on a virtual display driven by xdotool.
"$(dirname "$0")/install-packages.sh" libsdl2-dev libepoxy-dev libglm-dev libimgui-dev xvfb xdotool
