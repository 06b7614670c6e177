#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds nothing to say, it
# unpacks into a clean root with the program, its manual page, its
# completion, Debian's two documents and lintian's note of a false alarm, and the program runs from there
# (its version, list against a CUPS server of the test's own, the
# completion's cases). Run as root, it is also installed with dpkg -i,
# run from /usr/bin, and removed again, leaving none of its files.
#
#   tests/deb/deb-test.sh PACKAGE.deb VERSION INSTALL_TEST
set -u
deb=$1 version=$2 install_test=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
installed=""
# A package this test installed goes again however the test ends, so that
# a later run does not take it for one the machine's owner installed.
cleanup() {
  [ -z "$installed" ] || dpkg --purge vx318cli >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
status=0
fail() { echo "FAIL: $*"; status=1; }

# Every tag lintian has, but the notes on style it gives only when asked.
tags=$(lintian --fail-on error,warning,info --display-info "$deb" 2>&1) || fail "lintian has tags for $deb"
echo "$tags" | grep -v '^running with root privileges'

dpkg -x "$deb" "$work/root" || fail "dpkg -x $deb"
listing=$(cd "$work/root" && find . -type f -o -type l | sort)
expected="./usr/bin/vx318cli
./usr/share/bash-completion/completions/vx318cli
./usr/share/doc/vx318cli/changelog.gz
./usr/share/doc/vx318cli/copyright
./usr/share/lintian/overrides/vx318cli
./usr/share/man/man1/vx318cli.1.gz"
[ "$listing" = "$expected" ] || fail "the package holds $(echo $listing), expected $(echo $expected)"
zcat "$work/root/usr/share/man/man1/vx318cli.1.gz" | head -1 | grep -qF "\"vx318ut $version\"" ||
  fail "the manual page is not of version $version"

VX318_DEB_PROGRAM=$work/root/usr/bin/vx318cli VX318_DEB_VERSION=$version "$install_test" || fail "run from dpkg -x"
"$here/completion-test.sh" "$work/root" || fail "completion"

if [ "$(id -u)" = 0 ]; then
  if dpkg-query -W -f='${Status}' vx318cli 2>/dev/null | grep -q 'ok installed'; then
    echo "vx318cli is installed on this machine already: not installed again, nor removed"
  else
    files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}')
    installed=1
    dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb"
    [ "$(command -v vx318cli)" = /usr/bin/vx318cli ] || fail "vx318cli is not on PATH after dpkg -i"
    man -w vx318cli >/dev/null 2>&1 || fail "man finds no page for vx318cli"
    VX318_DEB_PROGRAM=/usr/bin/vx318cli VX318_DEB_VERSION=$version "$install_test" || fail "run after dpkg -i"
    dpkg --purge vx318cli >/dev/null || fail "dpkg --purge vx318cli"
    installed=""
    for f in $files; do
      [ ! -e "$f" ] || fail "$f is left after dpkg --purge"
    done
  fi
fi
[ "$status" = 0 ] && echo "package: lintian clean, unpacked and run"
exit "$status"
