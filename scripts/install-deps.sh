#!/usr/bin/env bash
# Installs what building and testing vx318ut needs on Debian 12.
set -eu
packages="cmake make g++ g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  wine wine64 xvfb imagemagick googletest nlohmann-json3-dev xdotool python3 clang libclang-rt-14-dev
  wixl msitools osslsigncode openssl universal-ctags
  cups cups-daemon cups-client libcups2-dev
  lintian dpkg-dev bash-completion man-db
  ansible-core python3-pytest python3-pytest-xdist python3-pytest-forked python3-pytest-mock python3-mock
  python3-voluptuous python3-pycodestyle pylint yamllint"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  # shellcheck disable=SC2086
  $sudo apt-get install -y --no-install-recommends $missing
fi
