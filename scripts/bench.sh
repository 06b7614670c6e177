#!/usr/bin/env bash
# Prints the bench's table: the real program under Wine against the
# simulated printer, each figure's median with its least and most samples,
# beside its floor and as the ratio of the median to it
# (tests/bench/bench.cpp says what each floor is), the fleet's printers each
# read alone (tests/bench/fleet_bench.cpp), then the release's size.
# Figures, not verdicts: it fails only when an operation did not do its work.
#
#   scripts/bench.sh [gtest arguments...]
# Samples: VX318_BENCH_SAMPLES (launches and reads, default 5) and
# VX318_BENCH_CHANGE_SAMPLES (changes, default 3).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 >&2
build=$PWD/build/win64
export VX318_BIN=$build/bin VX318_PREFIX_TEMPLATE=$build/wineprefix-template \
  VX318_SIM=$build/native/vx318sim/vx318sim
scripts/prepare-prefix.sh "$VX318_BIN" "$VX318_PREFIX_TEMPLATE" >/dev/null

out=$(mktemp) fleet=$(mktemp)
trap 'rm -f "$out" "$fleet"' EXIT
rc=0
# The fleet leaves its eighteen queues and printers behind, and the test
# framework runs it before the table's figures: a whole run takes it in a
# shard of its own, so that the table is measured as a user's machine with
# one printer has it.
if [ "$#" -eq 0 ]; then
  scripts/e2e-shard.sh "$VX318_BIN/bench.exe" --gtest_filter='-FleetBench.*' >"$out" || rc=$?
  scripts/e2e-shard.sh "$VX318_BIN/bench.exe" --gtest_filter='FleetBench.*' >"$fleet" || rc=$?
else
  scripts/e2e-shard.sh "$VX318_BIN/bench.exe" "$@" >"$out" || rc=$?
fi
if [ "$rc" -ne 0 ]; then
  cat "$out" "$fleet" >&2
fi
tr -d '\r' <"$out" | sed -n '/^BENCH TABLE$/,/^END BENCH TABLE$/p' | sed '1d;$d'
cat "$out" "$fleet" | tr -d '\r' | sed -n '/^FLEET FIGURES$/,/^END FLEET FIGURES$/p' | sed '1d;$d'

exe=$(stat -c %s "$VX318_BIN/vx318ut.exe")
dll=$(stat -c %s "$VX318_BIN/vx318ut.dll")
echo
kb() { echo $(( ($1 + 512) / 1024 )); }
echo "Release (x86_64): vx318ut.exe $(kb "$exe") KB + vx318ut.dll $(kb "$dll") KB = $(kb $((exe + dll))) KB; goal at most 300 KB."

echo
echo "Linux, the native console (scripts/bench-linux.sh):"
scripts/bench-linux.sh || rc=$?
exit "$rc"
