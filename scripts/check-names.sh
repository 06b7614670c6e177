#!/usr/bin/env bash
# Fails when two functions of the programs share a name: a name says what a
# function does to what, so one name is one function. A class's members are
# named within it (an override answers its interface's name), and the
# operators are the language's. The two platforms' glue (win32/ and
# console/win32/, posix/ and console/posix/) are never built together: one
# name may have one definition on each side, none beside a portable one.
set -eu
cd "$(dirname "$0")/.."

ctags -x --_xformat='%N|%{scope}|%F:%n' --kinds-c++=f --language-force=c++ -R core session win32 window console posix |
awk -F'|' '
$1 !~ /^operator/ {
    scope = $2
    if (scope ~ /^__anon[0-9a-f]*$/ || scope == "")
        scope = "-"
    if (scope != "-")
        next
    side = $3 ~ /^(console\/)?win32\// ? "win32" : $3 ~ /^(console\/)?posix\// ? "posix" : "portable"
    seen[$1 SUBSEP side]++
    sides[$1] = sides[$1] " " side
    where[$1] = where[$1] " " $3
}
END {
    bad = 0
    for (name in where) {
        twice = seen[name, "win32"] > 1 || seen[name, "posix"] > 1 || seen[name, "portable"] > 1
        if (twice || (seen[name, "portable"] > 0 && split(sides[name], parts, " ") > 1)) {
            print name " is defined more than once:" where[name]
            bad = 1
        }
    }
    exit bad
}'
