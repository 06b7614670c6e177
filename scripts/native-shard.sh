#!/usr/bin/env bash
# Runs one native test program against a simulated VX-318 of its own, so
# that independent shards can run side by side: the simulator's serial side
# and its USB side are each a pseudo-terminal, reached through links in a
# folder of the shard's own.
#
#   native-shard.sh TEST [gtest arguments...]
#
# Environment (set by CTest): VX318_SIM. The test gets VX318SIM_CONTROL
# (host:port), VX318SIM_SERIAL (the serial side's link), VX318SIM_USB_PTY
# (the USB side's link) and VX318_WORK (a folder of its own, removed after).
set -u
test_exe=$1; shift
: "${VX318_SIM:?}"

work=$(mktemp -d /tmp/vx318-native.XXXXXX)
sim_pid=
cleanup() {
  [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
  [ -n "${VX318_KEEP_SHARD:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

"$VX318_SIM" --control 127.0.0.1:0 --usb 127.0.0.1:0 --link "$work/serial" --usb-pty --usb-link "$work/usb" \
  --ready-file "$work/sim.ready" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/sim.ready" ] && break; sleep 0.1; done
if [ ! -s "$work/sim.ready" ]; then
  echo "the simulated printer did not start:" >&2; cat "$work/sim.log" >&2; exit 1
fi
# shellcheck disable=SC1091
. "$work/sim.ready"
export VX318SIM_CONTROL="127.0.0.1:$control" VX318SIM_SERIAL="$work/serial" VX318SIM_USB_PTY="$work/usb"
export VX318_WORK="$work"
"$test_exe" "$@"
