#!/usr/bin/env bash
# Fails when an #include runs from a lower layer to a higher one:
#
#   window/  console/          the front ends, side by side
#        \   /
#        win32/  posix/        what only the platform does
#          |
#        session/              operations, connection recipe, policy, table
#          |
#        core/                 bytes, replies, exchanges over a transport
#
# with resources/ (the resource ids) beside win32/ for the front ends and
# the glue. core/ and session/ are portable: standard C++ headers only, no
# <windows.h> nor any other header with a dot or a folder in its name.
set -eu
cd "$(dirname "$0")/.."

grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' \
     core session resources win32 posix window console |
awk '
BEGIN {
    may["core"] = " core "
    may["session"] = " session core "
    may["resources"] = " resources "
    may["win32"] = " win32 session core resources "
    may["posix"] = " posix session core "
    may["window"] = " window win32 session core resources "
    may["console"] = " console win32 session core resources "
    portable["core"] = 1
    portable["session"] = 1
    bad = 0
}
{
    split($0, where, ":")
    split(where[1], path, "/")
    layer = path[1]
    if (match($0, /#[[:space:]]*include[[:space:]]*"[^\/"]+\//)) {
        target = substr($0, RSTART, RLENGTH - 1)
        sub(/.*"/, "", target)
        if (index(may[layer], " " target " ") == 0) {
            print layer "/ may not include " target "/: " $0
            bad = 1
        }
    } else if (layer in portable && $0 ~ /#[[:space:]]*include[[:space:]]*(<[^>]*[.\/][^>]*>|"[^\/"]*")/) {
        # Quoted without a folder: no header of this project either.
        print layer "/ takes standard C++ headers only: " $0
        bad = 1
    }
}
END { exit bad }'
