#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
  libcairo2-dev nlohmann-json3-dev help2man python3 python3-matplotlib
