#!/usr/bin/env bash
# Signs Windows files in place (Authenticode, osslsigncode) when a signing
# certificate is given in the environment; otherwise leaves them unsigned and
# says so.
#
#   sign.sh FILE...
#
# Environment:
#   VX318_SIGN_CERT, VX318_SIGN_KEY  certificate (chain) and private key, PEM:
#                                    each a file name or the PEM text itself
#   VX318_SIGN_PKCS12                or a PKCS#12 file holding both
#   VX318_SIGN_PASSWORD              password of the key or the PKCS#12 file
#   VX318_SIGN_TIMESTAMP             an RFC 3161 time-stamp server's URL
# Secrets never reach a command line (where any user could read them in the
# process list) and never come from the repository.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd -P)

if [ -z "${VX318_SIGN_CERT:-}${VX318_SIGN_KEY:-}${VX318_SIGN_PKCS12:-}" ]; then
  echo "sign.sh: no certificate given (VX318_SIGN_CERT and VX318_SIGN_KEY, or VX318_SIGN_PKCS12): $* left unsigned"
  exit 0
fi

fail() { echo "sign.sh: $*" >&2; exit 1; }
command -v osslsigncode >/dev/null || fail "osslsigncode is missing: apt-get install osslsigncode"

work=$(umask 077 && mktemp -d)
trap 'rm -rf "$work"' EXIT

# A file of certificate material: the named file, which must lie outside the
# repository, or the PEM text of the variable written to a private file.
material() {
  local name=$1 value=$2 path
  case $value in
    *"-----BEGIN"*)
      path="$work/$name.pem"
      (umask 077 && printf '%s\n' "$value" >"$path")
      ;;
    *)
      [ -f "$value" ] || fail "$name: no such file"
      path=$(cd "$(dirname "$value")" && pwd -P)/$(basename "$value")
      case $path in
        "$repo"/*) fail "$name: certificate material must not live in the repository" ;;
      esac
      ;;
  esac
  printf '%s' "$path"
}

args=()
if [ -n "${VX318_SIGN_PKCS12:-}" ]; then
  [ -z "${VX318_SIGN_CERT:-}${VX318_SIGN_KEY:-}" ] ||
    fail "give either VX318_SIGN_PKCS12 or VX318_SIGN_CERT and VX318_SIGN_KEY, not both"
  pkcs12=$(material VX318_SIGN_PKCS12 "$VX318_SIGN_PKCS12")
  args+=(-pkcs12 "$pkcs12")
else
  [ -n "${VX318_SIGN_CERT:-}" ] && [ -n "${VX318_SIGN_KEY:-}" ] ||
    fail "VX318_SIGN_CERT and VX318_SIGN_KEY go together"
  cert=$(material VX318_SIGN_CERT "$VX318_SIGN_CERT")
  key=$(material VX318_SIGN_KEY "$VX318_SIGN_KEY")
  args+=(-certs "$cert" -key "$key")
fi
if [ -n "${VX318_SIGN_PASSWORD:-}" ]; then
  (umask 077 && printf '%s' "$VX318_SIGN_PASSWORD" >"$work/password")
  args+=(-readpass "$work/password")
fi
[ -z "${VX318_SIGN_TIMESTAMP:-}" ] || args+=(-ts "$VX318_SIGN_TIMESTAMP")

for file in "$@"; do
  osslsigncode sign "${args[@]}" -h sha256 -n "VX-318 Utility" \
    -in "$file" -out "$work/signed" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "$file could not be signed"; }
  # Replace the file's contents, not the file, so its mode stays.
  cat "$work/signed" >"$file"
  rm -f "$work/signed"
  echo "sign.sh: signed $file"
done
