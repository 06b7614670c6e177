#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest, in the build's own prefix,
# and keeps wineserver's shutdown dumps out of the test log.
set -u
: "${WINEPREFIX:=${VX318_WINEPREFIX:-$HOME/.wine-vx318ut-unit}}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1
fi
wine "$@" 2> >(grep -v -E '^(wine: |[0-9a-f]{4}:(err|fixme|warn):)' >&2)
rc=$?
wait
exit $rc
