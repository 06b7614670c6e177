#!/usr/bin/env bash
# Fails when an #include runs from a lower layer to a higher one:
#   app/, console/, pages/ -> settings/ -> link/ -> session/ -> device/ -> protocol/
# with state/ (the shared record) and resources/ (ids) beneath all but the
# portable layers: the byte-level core, the exchanges over a transport and
# the session over them, which take standard C++ headers only (no
# <windows.h> or other platform header).
set -eu
cd "$(dirname "$0")/.."

grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' \
     protocol device session state resources link settings pages app console |
awk '
BEGIN {
    may["protocol"] = " protocol "
    may["state"] = " state protocol "
    may["resources"] = " resources "
    may["device"] = " device protocol "
    may["session"] = " session device protocol "
    may["link"] = " link session device state protocol "
    may["settings"] = " settings link session device state protocol resources "
    may["pages"] = " pages settings link session device state protocol resources "
    may["app"] = " app pages settings link session device state protocol resources "
    may["console"] = " console settings link session device state protocol resources "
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
    } else if ((layer == "protocol" || layer == "device" || layer == "session") && $0 ~ /#[[:space:]]*include[[:space:]]*(<[^>]*\.h>|"[^\/"]*")/) {
        # Quoted without a folder: no header of this project either.
        print layer "/ takes standard C++ headers only: " $0
        bad = 1
    }
}
END { exit bad }'
