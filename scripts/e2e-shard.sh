#!/usr/bin/env bash
# Runs one Windows test program against a simulated VX-318 in a world of its
# own: a copy of the prepared Wine prefix, an Xvfb display and a simulator
# whose serial side is the prefix's COM5, COM6 and COM12. Independent shards
# can therefore run side by side.
#
#   e2e-shard.sh TEST.exe [gtest arguments...]
#
# Environment (set by CTest): VX318_PREFIX_TEMPLATE, VX318_SIM, VX318_BIN.
set -u
test_exe=$1; shift
: "${VX318_PREFIX_TEMPLATE:?}" "${VX318_SIM:?}" "${VX318_BIN:?}"

work=$(mktemp -d /tmp/vx318-shard.XXXXXX)
pids=()
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${VX318_KEEP_SHARD:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

cp -a "$VX318_PREFIX_TEMPLATE" "$work/prefix"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all

if [ -z "${VX318_DISPLAY:-}" ]; then
  exec 8>"$work/display"
  Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
else
  export DISPLAY=$VX318_DISPLAY
fi

rm -f "$WINEPREFIX/dosdevices/com5" "$WINEPREFIX/dosdevices/com6" "$WINEPREFIX/dosdevices/com12"
"$VX318_SIM" --control 127.0.0.1:0 --usb 127.0.0.1:0 \
  --link "$WINEPREFIX/dosdevices/com5" --link "$WINEPREFIX/dosdevices/com6" \
  --link "$WINEPREFIX/dosdevices/com12" \
  --ready-file "$work/sim.ready" >"$work/sim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/sim.ready" ] && break; sleep 0.1; done
if [ ! -s "$work/sim.ready" ]; then
  echo "the simulated printer did not start:" >&2; cat "$work/sim.log" >&2; exit 1
fi
# shellcheck disable=SC1091
. "$work/sim.ready"
export VX318SIM_CONTROL="127.0.0.1:$control" VX318SIM_USB="127.0.0.1:$usb"
export VX318_SHOTS=${VX318_SHOTS:-$VX318_BIN/../screenshots}

# Wine's trace lines go to a file of their own, which a test that starts a
# program with a trace channel on reads (VX318_TRACE_LOG); its other
# chatter is dropped. Each line is written as it comes, so a test sees its
# program's lines once the program has ended.
export VX318_TRACE_LOG="$work/trace.log"
: >"$VX318_TRACE_LOG"
wine_stderr() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      [0-9a-f][0-9a-f][0-9a-f][0-9a-f]:trace:*) printf '%s\n' "$line" >>"$VX318_TRACE_LOG" ;;
      "wine: "* | [0-9a-f][0-9a-f][0-9a-f][0-9a-f]:err:* | [0-9a-f][0-9a-f][0-9a-f][0-9a-f]:fixme:* | \
        [0-9a-f][0-9a-f][0-9a-f][0-9a-f]:warn:*) ;;
      *) printf '%s\n' "$line" >&2 ;;
    esac
  done
}
wine "$test_exe" "$@" 2> >(wine_stderr)
rc=$?
exit $rc
