#!/usr/bin/env bash
# The bench's Linux figure: the native console's get of one printer, over
# the simulated printer's serial pseudo-terminal and over its USB one opened
# as a printer-class device, each against its floor: a C program
# (tests/bench/linux/floor_status.c) that starts, opens the device and
# makes the status exchange, which no program reading a printer could
# leave out. Each figure is the median of its runs with the least and the
# most of them, and the ratio of the median to the floor's (goal at most
# 1.1). Figures, not verdicts: it fails only when a run did not do its work.
#
#   scripts/bench-linux.sh
# Runs: VX318_BENCH_SAMPLES (default 5) of each, after one that is not
# counted; VX318_BENCH_CPUS, the cores they are pinned to (default 11,12).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
samples=${VX318_BENCH_SAMPLES:-5}
cpus=${VX318_BENCH_CPUS:-11,12}
cmake --preset linux >/dev/null
cmake --build build/linux -j 4 --target vx318cli vx318sim >&2
build=$PWD/build/linux
bench=$build/bench-linux
mkdir -p "$bench"
cc -O2 -Wall -Wextra -o "$bench/floor_status" tests/bench/linux/floor_status.c
cc -O2 -Wall -Wextra -o "$bench/time_runs" tests/bench/linux/time_runs.c
cli=$build/bin/vx318cli

work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$build/bin/vx318sim" --usb-pty --usb-link "$work/lpVX" --ready-file "$work/ready" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/ready" ] && break
  sleep 0.1
done
[ -s "$work/ready" ] || { cat "$work/sim.log" >&2; echo "the simulated printer did not start" >&2; exit 1; }
serial=$(sed -n 's/^pty=//p' "$work/ready")
usb=usb:$work/lpVX

# The runs of one command, pinned, after one run that warms the caches:
# one time in ms a line.
runs() {
  taskset -c "$cpus" "$bench/time_runs" 1 "$@" >/dev/null
  taskset -c "$cpus" "$bench/time_runs" "$samples" "$@"
}
# "median (min-max)" of the times on standard input, then the median alone.
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3g (%.3g-%.3g) %.6f\n", m, v[1], v[NR], m }'
}

serial_floor=$(runs "$bench/floor_status" "$serial" | summary)
usb_floor=$(runs "$bench/floor_status" "$usb" | summary)
echo "| figure | unit | serial median (min-max) | floor | ratio | USB median (min-max) | floor | ratio |"
echo "|---|---|--:|--:|--:|--:|--:|--:|"
# One figure's cells on one kind: the get's times against the floor's.
cells() {
  local floor=$1
  shift
  local got
  got=$(runs "$cli" "$@" | summary)
  awk -v got="${got% *}" -v median="${got##* }" -v floor="${floor##* }" \
    'BEGIN { printf " %s | %.3g | %.2f |", got, floor, median / floor }'
}
row() {
  local figure=$1
  shift
  local on_serial on_usb
  on_serial=$(cells "$serial_floor" get "$serial" "$@")
  on_usb=$(cells "$usb_floor" get "$usb" "$@")
  echo "| $figure | ms |$on_serial$on_usb"
}
row "get of one printer, one setting (get DEVICE poweroff)" poweroff --quiet
row "get of one printer, every setting (get DEVICE)" --quiet
echo
echo "Floors (floor_status: start, open, status exchange, end): serial ${serial_floor% *} ms, USB ${usb_floor% *} ms."
