#!/usr/bin/env bash
# Builds vx318ut and runs it under Wine against the simulated VX-318.
#
#   scripts/run-demo.sh
#
# The program opens its printer selection; the demo
# prefix has a queue of every port kind; "VX-318 USB" and "VX-318 TGCOM" reach
# the simulator over USB and over a serial line. With no X display the
# program runs on Xvfb and a screenshot is written to screenshots/demo.png.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64
bin=$root/build/win64/bin
prefix=$root/build/win64/wineprefix-demo
scripts/prepare-prefix.sh "$bin" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all

work=$(mktemp -d /tmp/vx318-demo.XXXXXX)
pids=()
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

headless=""
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  exec 8>"$work/display"
  Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi

rm -f "$prefix/dosdevices/com5" "$prefix/dosdevices/com6" "$prefix/dosdevices/com12"
build/win64/native/vx318sim/vx318sim --control 127.0.0.1:0 --usb 127.0.0.1:0 \
  --link "$prefix/dosdevices/com5" --link "$prefix/dosdevices/com6" \
  --link "$prefix/dosdevices/com12" \
  --ready-file "$work/sim.ready" >"$work/sim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/sim.ready" ] && break; sleep 0.1; done
. "$work/sim.ready"
export VX318SIM_USB="127.0.0.1:$usb"
echo "Simulated VX-318: serial on COM5/COM6/COM12 ($pty), USB on port $usb, control on port $control"

if [ -n "$headless" ]; then
  # Wine quotes an argument with blanks, and a quoted name is no queue name:
  # let the selection dialog come up and accept its first queue.
  wine "$bin/vx318ut.exe" &
  app=$!
  sleep 4
  xdotool key Return
  sleep 10
  mkdir -p screenshots
  import -window root screenshots/demo.png
  echo "No display: the program ran on Xvfb; screenshot in screenshots/demo.png"
  kill "$app" 2>/dev/null || true
else
  wine "$bin/vx318ut.exe"
fi
