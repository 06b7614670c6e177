#!/usr/bin/env bash
# Builds the release zips of both architectures and puts them in dist/:
# vx318ut-<version>-win64.zip and vx318ut-<version>-win32.zip.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p dist
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target package_zip
  cp build/"$preset"/dist/vx318ut-*-"$preset".zip dist/
done
ls -l dist/*.zip
