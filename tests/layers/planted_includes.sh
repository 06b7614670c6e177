#!/usr/bin/env bash
# scripts/check-layers.sh against a copy of the sources with one include
# planted at a time: each plant must fail the check, and the copy as it is
# must pass it. The plants are the ways round the rule that a compiler
# still takes: a platform header in quotes (found on the system's path
# all the same) and a folder climbed out of with "..".
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$src/scripts" "$src/core" "$src/session" "$src/resources" "$src/win32" "$src/posix" "$src/window" \
      "$src/console" "$work/"
"$work/scripts/check-layers.sh" >/dev/null || { echo "the sources as they are fail the check"; exit 1; }

failed=0
while IFS='|' read -r file include; do
  cp "$work/$file" "$work/kept"
  printf '%s\n' "$include" >>"$work/$file"
  if "$work/scripts/check-layers.sh" >/dev/null; then
    echo "not caught: $include in $file"
    failed=1
  fi
  mv "$work/kept" "$work/$file"
done <<'PLANTS'
console/text.cpp|#include "windows.h"
console/text.cpp|#include"termios.h"
console/text.cpp|#include "console/../win32/queues.h"
console/text.cpp|#include "console\..\win32\queues.h"
console/posix/text.cpp|#include "console/posix/../../win32/queues.h"
console/win32/text.cpp|#include "console/../posix/device_lock.h"
posix/device_lock.cpp|#include "posix/../console/text.h"
session/session.h|#include "session/../win32/queues.h"
console/text.cpp|#include <windows.h>
console/text.cpp|#include "win32/queues.h"
console/posix/text.cpp|#include "console/win32/port_library.h"
PLANTS
exit $failed
