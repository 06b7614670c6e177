#!/usr/bin/env bash
# The package's bash completion, as installed under ROOT: what it offers
# for a table of command lines, and that every setting and value it offers
# is one the installed program takes and the manual page describes.
#
#   tests/deb/completion-test.sh ROOT
set -u
root=$1
program=$root/usr/bin/vx318cli
manual=$root/usr/share/man/man1/vx318cli.1.gz
failures=0

# CUPS queues as lpstat names them, whatever the machine's CUPS holds.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# A name may hold what a shell would run: it must be offered, not run.
cat >"$fake/lpstat" <<'EOF'
#!/bin/sh
[ "$1" = -e ] && printf '%s\n' Counter Back-Office 'Till$(touch${IFS}ran)' 'Star*'
EOF
chmod +x "$fake/lpstat"
PATH=$fake:$PATH
# Profiles and folders are completed from an empty folder.
cd "$fake"

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$root/usr/share/bash-completion/completions/vx318cli"
# Outside a real completion compopt only complains; what it sets is
# readline's business.
compopt() { :; }

# What the completion offers for the words given, the last one the word
# being completed, as bash asks for it: the line cut into words at blanks
# and again at "=" and ":", which stand as words of their own. Sorted, one
# line.
offered()
{
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=()
    local word
    for word in "$@"; do
        if [[ -z $word ]]; then
            COMP_WORDS+=("")
            continue
        fi
        while [[ $word =~ ^([^=:]*)([=:])(.*)$ ]]; do
            [[ -z ${BASH_REMATCH[1]} ]] || COMP_WORDS+=("${BASH_REMATCH[1]}")
            COMP_WORDS+=("${BASH_REMATCH[2]}")
            word=${BASH_REMATCH[3]}
        done
        [[ -z $word ]] || COMP_WORDS+=("$word")
    done
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vx318cli vx318cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

expect()
{
    local want=$1
    shift
    local got
    got=$(offered vx318cli "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL: vx318cli $*: offered '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "apply diff get inventory list reset save set" ""
expect "--csv" inventory --c
expect "--address --all --any-printer" apply desk.json --a
expect "Counter" inventory --jobs 2 Co
expect "" get --address 0A:0B
expect "--json" get --js
expect "--dry-run" apply desk.json --dr
expect "--yes" reset Counter --y
expect "" save Counter --dr
expect "Counter" get Co
expect "Back-Office" --wait 5 get Ba
expect 'Till\$\(touch\$\{IFS\}ran\)' get Ti
expect 'Star\*' set St
if [ -e "$fake/ran" ]; then
  echo "FAIL: completing a queue name ran what the name holds"
  failures=$((failures + 1))
fi
expect "autosleep autosleep_off" get Counter autos
expect "address" get Counter addr
expect "Counter" get -- Co
expect "" get -- autos
expect "poweroff= powersave=" set Counter pow
expect "" set Counter addr
expect "1 18" set Counter autosleep_off=1
expect "off on" set Counter pin=
expect "" set Counter poweroff=
expect "Counter" set Co
expect "" reset Counter ""
expect "/dev/null" get /dev/nul
expect "/dev/null" get usb:/dev/nul
expect "/tmp" apply desk.json Counter --backup=/tm
expect "" apply --backup /tmp Co

# Every setting the completion knows is one the manual page describes, and
# the other way round.
settings=$(offered vx318cli get Counter "" | tr ' ' '\n' | grep -v -e Counter -e Back-Office -e Till -e Star -e '^/dev/' | sort)
described=$(zcat "$manual" | sed -n '/^\.SH SETTINGS/,/^\.SH /{/^\.TP/{n;p}}' | grep -o '\\fB[a-z_]*\\fR' |
  sed 's/\\f[BR]//g' | sort)
if [ "$settings" != "$described" ] || [ "$(echo "$settings" | wc -l)" -ne 9 ]; then
  echo "FAIL: the completion's settings ($(echo $settings)) are not the manual's ($(echo $described))"
  failures=$((failures + 1))
fi

# The program takes each of them, and each value offered, as it takes no
# made-up one: /dev/null is no printer (exit code 3), but a word it does
# not take is bad usage (2), before any device is opened.
status_of() { "$program" "$@" --json --quiet >/dev/null 2>&1; echo $?; }
for setting in $settings bogus; do
  want=3
  [ "$setting" = bogus ] && want=2
  got=$(status_of get /dev/null "$setting")
  if [ "$got" != "$want" ]; then
    echo "FAIL: vx318cli get /dev/null $setting: exit code $got, expected $want"
    failures=$((failures + 1))
  fi
done
for setting in "${!_vx318cli_choices[@]}"; do
  for value in ${_vx318cli_choices[$setting]} 2; do
    want=3
    case " ${_vx318cli_choices[$setting]} " in *" $value "*) ;; *) want=2 ;; esac
    got=$(echo 1234 | status_of set /dev/null "$setting=$value" --yes)
    if [ "$got" != "$want" ]; then
      echo "FAIL: vx318cli set /dev/null $setting=$value: exit code $got, expected $want"
      failures=$((failures + 1))
    fi
  done
done

[ "$failures" -eq 0 ] && echo "completion: all cases offered as expected"
[ "$failures" -eq 0 ]
