#!/usr/bin/env bash
# Builds the fuzz targets natively with clang and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, and runs each
# one (or those named) for SECONDS (default 60) on a copy of its seeds in
# tests/fuzz/corpus. Prints each target's runs and whether it found anything;
# exits non-zero when any did. Findings stay in build/fuzz/runs/TARGET.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift

cmake -S tests/fuzz/native -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j 2 >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets <build/fuzz/targets.txt
fi
status=0
for name in "${targets[@]}"; do
  scripts/fuzz-run.sh "build/fuzz/$name" "tests/fuzz/corpus/$name" "$seconds" "build/fuzz/runs/$name" || status=1
done
exit $status
