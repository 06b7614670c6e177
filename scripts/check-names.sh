#!/usr/bin/env bash
# Fails when two functions of the programs share a name: a name says what a
# function does to what, so one name is one function. A class's members are
# named within it (an override answers its interface's name), and the
# operators are the language's.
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
    seen[$1]++
    where[$1] = where[$1] " " $3
}
END {
    bad = 0
    for (name in seen)
        if (seen[name] > 1) {
            print name " is defined more than once:" where[name]
            bad = 1
        }
    exit bad
}'
