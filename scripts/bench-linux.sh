#!/usr/bin/env bash
# The bench's Linux figure: the native console's get of one printer, over
# the simulated printer's serial pseudo-terminal and over its USB one opened
# as a printer-class device, each against its fair floor: a C program
# (tests/bench/linux/floor_exchange.c) that starts, opens the device and
# makes the very exchanges that get made, taken from the simulator's wire
# log of a run of it, with nothing of the program's around them. Beside
# them the status exchange alone, which no program reading a printer could
# leave out, and the starts: the console's own (--version), a C program's,
# and a C program's linked with libcups (tests/bench/linux/start_nothing.c).
# Each figure is the median of its runs with the least and the most of
# them, and the ratio of the median to the floor's (goal at most 1.1).
# Figures, not verdicts: it fails only when a run did not do its work.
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
cc -O2 -Wall -Wextra -o "$bench/floor_exchange" tests/bench/linux/floor_exchange.c
cc -O2 -Wall -Wextra -o "$bench/start_nothing" tests/bench/linux/start_nothing.c
cc -O2 -Wall -Wextra -DWITH_CUPS -Wl,--no-as-needed -o "$bench/start_cups" tests/bench/linux/start_nothing.c -lcups
c++ -x c++ -O2 -Wall -Wextra -DWITH_CUPS -Wl,--no-as-needed -o "$bench/start_cups_cxx" tests/bench/linux/start_nothing.c -lcups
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

control=$(sed -n 's/^control=//p' "$work/ready")

# One control command's reply from the simulator, up to its OK.
control() {
  local line
  exec 3<>"/dev/tcp/127.0.0.1/$control"
  echo "$1" >&3
  while IFS= read -r line <&3; do
    [ "$line" = OK ] && break
    case $line in ERR*) echo "the simulator refused $1: $line" >&2; exit 1 ;; esac
    echo "$line"
  done
  exec 3<&-
}
# The floor's script of one run of the console: its wire log, each run of
# bytes to the printer one write, each run from it one reply to be read
# whole. That run is also the one that warms the caches.
floor_script() {
  control LOGCLEAR >/dev/null
  taskset -c "$cpus" "$cli" "$@" >/dev/null
  control LOG | awk '
    $2 == "to" || $2 == "from" {
      step = ($2 == "to") ? "W" : "R"
      if (step != last) printf "%s%s", (NR > 1 && last != "") ? " " : "", step
      printf "%s", $4
      last = step
    }'
}

# A figure's cells: the times of a command against a floor's. The two
# medians are kept whole in the work folder under the figure's key, for the
# parts below.
cells() {
  local key=$1 floor=$2
  shift 2
  local got
  got=$(runs "$@" | summary)
  echo "$key ${got##* } ${floor##* }" >>"$work/medians"
  awk -v got="${got% *}" -v median="${got##* }" -v floor="${floor##* }" \
    'BEGIN { printf " %s | %.3g | %.2f |", got, floor, median / floor }'
}
# A get's cells on one device, against the floor that makes its exchanges.
get_cells() {
  local key=$1 device=$2
  shift 2
  local script
  script=$(floor_script get "$device" "$@")
  cells "$key" "$(runs "$bench/floor_exchange" "$device" "$script" | summary)" "$cli" get "$device" "$@"
}
# The status exchange alone, the first two steps of a get's.
status_floor() {
  local script
  script=$(floor_script get "$1" poweroff --quiet | cut -d' ' -f1-2)
  runs "$bench/floor_exchange" "$1" "$script" | summary
}
# Where a get's time goes beyond its floor on each kind: the console's
# start beyond a C program's, and the rest.
parts() {
  awk -v figure="$1" -v key="$2" '
    { get[$1] = $2; floor[$1] = $3 }
    END {
      start = get["start"] - floor["start"]
      printf "%s: beyond its floor %.2f ms on serial and %.2f ms on USB, of which the console'"'"'s start beyond a C program'"'"'s %.2f ms; the rest %.2f ms on serial, %.2f ms on USB.\n",
        figure, get[key "-serial"] - floor[key "-serial"], get[key "-usb"] - floor[key "-usb"], start,
        get[key "-serial"] - floor[key "-serial"] - start, get[key "-usb"] - floor[key "-usb"] - start
    }' "$work/medians"
}

c_start=$(runs "$bench/start_nothing" | summary)
version=$(cells start "$c_start" "$cli" --version)
one=$(get_cells one-serial "$serial" poweroff --quiet)$(get_cells one-usb "$usb" poweroff --quiet)
every=$(get_cells every-serial "$serial" --quiet)$(get_cells every-usb "$usb" --quiet)
echo "| figure | unit | serial median (min-max) | floor | ratio | USB median (min-max) | floor | ratio |"
echo "|---|---|--:|--:|--:|--:|--:|--:|"
echo "| get of one printer, one setting (get DEVICE poweroff) | ms |$one"
echo "| get of one printer, every setting (get DEVICE) | ms |$every"
echo
echo "| figure | unit | median (min-max) | floor | ratio |"
echo "|---|---|--:|--:|--:|"
echo "| the console's start alone (vx318cli --version), against a C program's start | ms |$version"
echo "| a C program linked with libcups that does nothing: what loading libcups and its libraries costs any program, against a C program's start | ms |$(cells cups "$c_start" "$bench/start_cups")"
echo "| the same built as C++: libcups and the C++ runtime, as the console loads them, against a C program's start | ms |$(cells cups-cxx "$c_start" "$bench/start_cups_cxx")"
echo
parts "get DEVICE poweroff" one
parts "get DEVICE" every
serial_status=$(status_floor "$serial")
usb_status=$(status_floor "$usb")
echo "Floors: each get's is floor_exchange making that get's exchanges, the same bytes and whole replies, with nothing else. The status exchange alone (start, open, status request and block, end): serial ${serial_status% *} ms, USB ${usb_status% *} ms; a C program's start: ${c_start% *} ms."
