#!/usr/bin/env bash
# Runs one fuzz target for SECONDS on a copy of its seeds, so that what it
# learns stays out of the repository, and prints one line: the runs it made
# and whether it found anything. Exits non-zero on a finding, which is kept
# in WORKDIR/findings with the whole log in WORKDIR/log.
#
#   fuzz-run.sh TARGET SEEDS SECONDS WORKDIR
set -u
target=$1 seeds=$2 seconds=$3 work=$4
name=$(basename "$target")

rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
cp "$seeds"/* "$work/corpus/"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# A single input that takes over 10 s is a hang, and a finding.
"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
          -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log" 2>&1
rc=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
if [ -z "$runs" ]; then
  # Stopped before its closing figures: the last progress line has a count.
  runs=$(grep -o '^#[0-9]*' "$work/log" | tail -n 1 | tr -d '#')
fi
findings=$(ls "$work/findings")
if [ "$rc" -eq 0 ] && [ -z "$findings" ]; then
  echo "$name: ${runs:-0} runs, nothing found"
  exit 0
fi
echo "$name: ${runs:-0} runs, FOUND (exit $rc) ${findings:+in $work/findings: $findings}"
grep -v '^#[0-9]' "$work/log" | tail -n 40
exit 1
