#!/usr/bin/env bash
# Builds the Debian package of the Linux console: the program as
# /usr/bin/vx318cli, its manual page and its bash completion, with the
# copyright file and the changelog Debian asks of every package, and the
# dependencies the program's libraries need, as dpkg-shlibdeps finds them.
#
#   scripts/make-deb.sh VERSION PROGRAM OUTPUT.deb
# VX318_DEB_MAINTAINER names who builds it ("Name <address>").
set -eu
maintainer=${VX318_DEB_MAINTAINER:-The vx318ut authors <vx318ut@example.org>}
version=$1 program=$2 out=$3
src=$(cd "$(dirname "$0")/.." && pwd)
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/debian/vx318cli
doc=$root/usr/share/doc/vx318cli
umask 022
install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc" \
  "$root/usr/share/bash-completion/completions" "$root/usr/share/lintian/overrides"

install -m 0755 "$program" "$root/usr/bin/vx318cli"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/vx318cli"
sed "s/@VERSION@/$version/" "$src/docs/vx318cli.1" | gzip -9n >"$root/usr/share/man/man1/vx318cli.1.gz"
install -m 0644 "$src/installer/debian/vx318cli.bash-completion" \
  "$root/usr/share/bash-completion/completions/vx318cli"
install -m 0644 "$src/installer/debian/copyright" "$doc/copyright"
install -m 0644 "$src/installer/debian/lintian-overrides" "$root/usr/share/lintian/overrides/vx318cli"

# The changelog's one entry is this version, dated by the last commit so
# that the same tree gives the same package.
when=$(git -C "$src" log -1 --format=%cD 2>/dev/null || date -R)
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$when/" -e "s|@MAINTAINER@|$maintainer|" "$src/installer/debian/changelog.in" |
  gzip -9n >"$doc/changelog.gz"
chmod 0644 "$root/usr/share/man/man1/vx318cli.1.gz" "$doc/changelog.gz"

# dpkg-shlibdeps reads a source package's control file; a stand-in does.
printf 'Source: vx318ut\n\nPackage: vx318cli\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$root/usr/bin/vx318cli" | sed -n 's/^shlibs:Depends=//p')
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@DEPENDS@/$depends/" -e "s/@SIZE@/$size/" \
  -e "s|@MAINTAINER@|$maintainer|" \
  "$src/installer/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$(dirname "$out")"
dpkg-deb --root-owner-group -Zxz --build "$root" "$out" >/dev/null
