#!/usr/bin/env bash
# Records the replies of the Windows console that the Windows path of the
# Ansible collection is unit-tested with. The collection's own logic makes
# the calls (tests/ansible/record_windows_replies.py), each one run by
# build/win64's vx318cli.exe under Wine against the simulated printers, and
# every call (argv, stdin, rc, stdout, stderr) lands in one JSON file per
# case under the collection's tests/unit/plugins/action/fixtures/. argv[0]
# is kept as the plugin names the program on a Windows host.
#
#   tests/ansible/record-windows-replies.sh [BUILD_DIR]   (default build/win64)
#
# Needs the Windows build and its prepared Wine prefix (any e2e test run
# makes it: ctest --test-dir build/win64 -R e2e_prefix_template). Re-run
# it when the console's reports or the logic's calls change, and commit the
# fixtures with the change.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$repo/build/win64}" && pwd)
template="$build/wineprefix-template"
sim="$build/native/vx318sim/vx318sim"
[ -f "$template/.prepared" ] || { echo "no prepared prefix at $template" >&2; exit 1; }
[ -x "$sim" ] || { echo "no simulator under $build" >&2; exit 1; }

work=$(mktemp -d /tmp/vx318-record.XXXXXX)
sim_pid=
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cp -a "$template" "$work/prefix"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all LANG=C.UTF-8
"$sim" --control 127.0.0.1:0 --usb 127.0.0.1:0 --ready-file "$work/sim.ready" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/sim.ready" ] && break; sleep 0.1; done
[ -s "$work/sim.ready" ] || { echo "the simulated printer did not start:" >&2; cat "$work/sim.log" >&2; exit 1; }
# shellcheck disable=SC1091
. "$work/sim.ready"
# shellcheck disable=SC2154 # control and usb come from the ready file
export VX318SIM_CONTROL="127.0.0.1:$control" VX318SIM_USB="127.0.0.1:$usb"

# The second printer's queue, on the port the simulator's second printer
# answers, and a queue of the first whose name reads like an option.
(cd "$work" && wine "$build/bin/vx318prefix.exe" queue "Kasse Büro" "Quillon VX-318" "USB002" >/dev/null 2>&1)
(cd "$work" && wine "$build/bin/vx318prefix.exe" queue "-Lager" "Quillon VX-318" "USB001" >/dev/null 2>&1)

/usr/bin/python3 "$repo/tests/ansible/record_windows_replies.py" \
  "$build/bin/vx318cli.exe" \
  "$repo/ansible_collections/vx318/printer/tests/unit/plugins/action/fixtures"
