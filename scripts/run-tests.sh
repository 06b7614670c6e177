#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test of
# the x86_64 build under Wine (unit tests, and the end-to-end tests against
# the simulated printer on Xvfb).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset win64
cmake --build --preset win64
cmake --preset win32 >/dev/null
cmake --build --preset win32
ctest --preset win64
