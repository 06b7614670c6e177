#!/usr/bin/env bash
# Builds the Wine prefix that every end-to-end shard copies: the driver
# registration key pointing at BIN_DIR/vx318info.dll, the drivers
# "Quillon VX-318" and "Generic Laser", and the printer queues the tests use.
#
#   prepare-prefix.sh BIN_DIR TEMPLATE_DIR
#
# Does nothing when TEMPLATE_DIR is newer than the binaries and this script.
# Parallel callers wait on a lock; the prefix is built aside and moved into
# place, so nobody ever copies a half-made one.
set -eu
bin_dir=$(cd "$1" && pwd)
template=$2
helper="$bin_dir/vx318prefix.exe"
[ -f "$helper" ] || { echo "missing $helper" >&2; exit 1; }

mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9

stamp="$template/.prepared"
up_to_date() {
  [ -f "$stamp" ] || return 1
  for f in "$helper" "$bin_dir/vx318info.dll" "$0"; do
    [ -e "$f" ] && [ "$f" -nt "$stamp" ] && return 1
  done
  return 0
}
if up_to_date; then
  exit 0
fi

work="$template.new"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work" WINEDEBUG=-all
# A server of our own, stopped on every path.
trap 'WINEPREFIX="$work" wineserver -k >/dev/null 2>&1 || true' EXIT

wine wineboot -i >/dev/null 2>&1
# Xvfb has no window manager: let Wine draw the frames and captions itself,
# so that screenshots look like the program on a desktop.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
info_dll=$(winepath -w "$bin_dir/vx318info.dll" 2>/dev/null)

# The helper needs a writable current directory for the driver file.
scratch=$(mktemp -d)
(
  cd "$scratch"
  wine "$helper" \
    key "$info_dll" \
    driver "Quillon VX-318" \
    driver "Generic Laser" \
    queue "VX-318 USB" "Quillon VX-318" "USB001" \
    queue "VX-318 TGUSB" "Quillon VX-318" "TGUSB001" \
    queue "VX-318 TGCOM" "Quillon VX-318" "TGCOM5" \
    queue "VX-318 COM" "Quillon VX-318" "COM6:" \
    queue "VX-318 TGCOM12" "Quillon VX-318" "TGCOM12" \
    queue "VX-318 COM12" "Quillon VX-318" "COM12:" \
    queue "VX-318 LPT" "Quillon VX-318" "LPT1:" \
    queue "VX-318 lower" "Quillon VX-318" "com6:" \
    queue "Office Laser" "Generic Laser" "COM6:" \
    2> >(grep -v -E '^(wine: |[0-9a-f]{4}:(err|fixme|warn|trace):)' >&2)
)
rm -rf "$scratch"
wineserver -w
trap - EXIT

touch "$work/.prepared"
rm -rf "$template"
mv "$work" "$template"
