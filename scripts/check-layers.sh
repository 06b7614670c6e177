#!/usr/bin/env bash
# Fails when an #include runs from a lower layer to a higher one:
#
#   window/  console/          the front ends, side by side (console/win32/
#        \   /                 and console/posix/ hold the console's own
#        win32/  posix/        platform parts); what only the platform does
#          |
#        session/              operations, connection recipe, policy, table
#          |
#        core/                 bytes, replies, exchanges over a transport
#
# with resources/ (the resource ids) beside win32/ for the front ends and
# the glue. The files directly in console/ are portable too: they take
# console/, session/ and core/ headers only. core/ and session/ are portable: standard C++ headers only, no
# <windows.h> nor any other header with a dot or a folder in its name,
# in angle brackets or in quotes. No include climbs out with "..", which
# would reach any folder under the name of an allowed one.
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
    may["window"] = " window win32 session core resources "
    may["posix"] = " posix session core "
    may["console"] = " console session core "
    may["console/win32"] = " console console/win32 win32 session core resources "
    may["console/posix"] = " console console/posix posix session core "
    portable["core"] = 1
    portable["session"] = 1
    bad = 0
}
{
    split($0, where, ":")
    split(where[1], path, "/")
    layer = path[1]
    if (layer == "console" && (path[2] == "win32" || path[2] == "posix") && path[3] != "")
        layer = "console/" path[2]
    if ($0 ~ /#[[:space:]]*include[[:space:]]*"[^"]*\.\./) {
        # A folder climbed out of could lead anywhere below.
        print layer "/ may not include through \"..\": " $0
        bad = 1
    } else if (match($0, /#[[:space:]]*include[[:space:]]*"[^\/"]+\//)) {
        target = substr($0, RSTART, RLENGTH - 1)
        sub(/.*"/, "", target)
        if (target == "console" && match($0, /"console\/(win32|posix)\//))
            target = substr($0, RSTART + 1, RLENGTH - 2)
        if (index(may[layer], " " target " ") == 0) {
            print layer "/ may not include " target "/: " $0
            bad = 1
        }
    } else if (layer == "console" && $0 ~ /#[[:space:]]*include[[:space:]]*(<[^>]*[.\/][^>]*>|"[^\/"]*")/ \
               && $0 !~ /#[[:space:]]*include[[:space:]]*<nlohmann\//) {
        # Quoted without a folder: a platform header all the same, found
        # on the system include path.
        print layer "/ takes standard C++ headers and nlohmann only: " $0
        bad = 1
    } else if (layer in portable && $0 ~ /#[[:space:]]*include[[:space:]]*(<[^>]*[.\/][^>]*>|"[^\/"]*")/) {
        # Quoted without a folder: no header of this project either.
        print layer "/ takes standard C++ headers only: " $0
        bad = 1
    }
}
END { exit bad }'
