#!/usr/bin/env bash
# Builds the release files of both architectures and puts them in dist/:
# vx318ut-<version>-win64.zip and -win32.zip, vx318ut-<version>-x64.msi and
# -x86.msi. With a certificate in the environment (see scripts/sign.sh) the
# programs and the packages are signed; without one they are built unsigned.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p dist
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  # Made afresh, so that they are signed, or not, as the environment says now.
  rm -rf build/"$preset"/dist
  cmake --build --preset "$preset" --target package_zip package_msi
  cp build/"$preset"/dist/vx318ut-*.zip build/"$preset"/dist/vx318ut-*.msi dist/
done
ls -l dist/*.zip dist/*.msi
if [ -z "${VX318_SIGN_CERT:-}${VX318_SIGN_PKCS12:-}" ]; then
  echo "No signing certificate given: the release files are unsigned."
fi
