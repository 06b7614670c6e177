#!/usr/bin/env bash
# The x64 package from end to end: built and signed by scripts/make-msi.sh
# with a throwaway certificate, every signed file verified against it, then
# installed, upgraded, refused and removed by Wine's msiexec in a shard of
# its own (install_test.cpp).
#
#   install-test.sh TEST.exe VERSION NEXT_VERSION NEXT_DIR UNSIGNED.msi
#
# NEXT_DIR holds vx318ut.exe, vx318cli.exe and vx318ut.dll built under
# NEXT_VERSION; UNSIGNED.msi is the build's own package, made without a
# certificate. Environment as for scripts/e2e-shard.sh.
set -eu
test_exe=$1 version=$2 next_version=$3 next_dir=$4 unsigned=$5
: "${VX318_BIN:?}"
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vx318-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VX-318 package test" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
# Another certificate, which signed none of the files.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VX-318 package test" \
  -keyout "$work/other-key.pem" -out "$work/other.pem" >/dev/null 2>&1

(
  # The key as PEM text, the certificate as a file: both ways are taken.
  export VX318_SIGN_CERT="$work/cert.pem"
  VX318_SIGN_KEY=$(cat "$work/key.pem")
  export VX318_SIGN_KEY
  "$src/scripts/make-msi.sh" x64 "$version" "$work/this.msi" \
    "$VX318_BIN/vx318ut.exe" "$VX318_BIN/vx318ut.dll" "$VX318_BIN/vx318cli.exe"
  "$src/scripts/make-msi.sh" x64 "$next_version" "$work/next.msi" \
    "$next_dir/vx318ut.exe" "$next_dir/vx318ut.dll" "$next_dir/vx318cli.exe"
) >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "the packages could not be built"; }

verify() { osslsigncode verify -CAfile "$2" -in "$1" >"$work/verify.log" 2>&1; }
for package in this next; do
  mkdir "$work/$package"
  (cd "$work/$package" && msiextract ../$package.msi >/dev/null) || fail "$package.msi could not be unpacked"
  dir="$work/$package/VX-318 Utility"
  for file in "$work/$package.msi" "$dir/vx318ut.exe" "$dir/vx318ut.dll" "$dir/vx318cli.exe"; do
    verify "$file" "$work/cert.pem" || { cat "$work/verify.log" >&2; fail "$file does not verify"; }
    ! verify "$file" "$work/other.pem" || fail "$file verifies against a certificate that did not sign it"
  done
done
! verify "$unsigned" "$work/cert.pem" || fail "the unsigned package verifies"

# A PKCS#12 file with a password, the password only in the environment.
openssl pkcs12 -export -passout pass:throwaway-word -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/sign.p12" >/dev/null 2>&1
cp "$unsigned" "$work/p12.msi"
VX318_SIGN_PKCS12="$work/sign.p12" VX318_SIGN_PASSWORD=throwaway-word \
  "$src/scripts/sign.sh" "$work/p12.msi" >"$work/sign.log" 2>&1 || { cat "$work/sign.log" >&2; fail "PKCS#12 signing"; }
verify "$work/p12.msi" "$work/cert.pem" || { cat "$work/verify.log" >&2; fail "the PKCS#12-signed package does not verify"; }
# Certificate material inside the repository is refused, and nothing signed.
inside="$src/build/sign-test.$$"
mkdir -p "$inside"
cp "$work/cert.pem" "$work/key.pem" "$inside/"
cp "$unsigned" "$work/refused.msi"
VX318_SIGN_CERT="$inside/cert.pem" VX318_SIGN_KEY="$inside/key.pem" \
  "$src/scripts/sign.sh" "$work/refused.msi" >"$work/sign.log" 2>&1 && refused=0 || refused=1
rm -rf "$inside"
[ $refused = 1 ] && grep -q "must not live in the repository" "$work/sign.log" ||
  { cat "$work/sign.log" >&2; fail "certificate material inside the repository was taken"; }
cmp -s "$unsigned" "$work/refused.msi" || fail "a refused signing changed the file"

export VX318_PACKAGE="$work/this.msi" VX318_PACKAGE_NEXT="$work/next.msi"
export VX318_VERSION="$version" VX318_VERSION_NEXT="$next_version"
export VX318_NEXT_FILES="$work/next/VX-318 Utility"
"$src/scripts/e2e-shard.sh" "$test_exe"
