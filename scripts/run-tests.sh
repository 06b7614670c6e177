#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test of
# the x86_64 build under Wine (unit tests, and the end-to-end tests against
# the simulated printer on Xvfb); then builds the native Linux console and
# runs its tests, without Wine.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cores=$(nproc)
cmake --preset win64
cmake --build --preset win64 -j "$cores"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$cores"
# The end-to-end shards spend most of their time asleep in the protocol's
# waits, not on a core: twice as many jobs as cores, and never fewer than
# sixteen.
jobs=$((2 * cores > 16 ? 2 * cores : 16))
times=$PWD/build/win64/test-times.xml
status=0
ctest --preset win64 -j "$jobs" --output-junit "$times" || status=$?
scripts/slowest-tests.py "$times" 10 || true
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$cores"
ctest --preset linux -j "$jobs" || status=$?
exit "$status"
