#!/usr/bin/env bash
# Prints the bench figures of pages 1 and 2 against the simulated printer:
# the time of each read button and how far each change's dialog ends beyond
# its mandated pauses, on a USB, a TGCOM and a COM queue.
#
#   scripts/run-bench.sh [gtest arguments...]
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64
build=$PWD/build/win64
export VX318_BIN=$build/bin VX318_PREFIX_TEMPLATE=$build/wineprefix-template \
  VX318_SIM=$build/native/vx318sim/vx318sim
scripts/prepare-prefix.sh "$VX318_BIN" "$VX318_PREFIX_TEMPLATE"
exec scripts/e2e-shard.sh "$VX318_BIN/pages_bench.exe" "$@"
