#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest, in a prefix of its own, and
# keeps Wine's own chatter out of the test log.
set -u
# The prefix lives in the build tree, beside bin/ where the program sits.
: "${WINEPREFIX:=$(cd "$(dirname "$1")/.." && pwd)/wineprefix-unit}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || wine wineboot -i >/dev/null 2>&1
) 9>"$WINEPREFIX.lock"
wine "$@" 2> >(grep -v -E '^(wine: |[0-9a-f]{4}:(err|fixme|warn|trace):)' >&2)
rc=$?
wait
exit $rc
