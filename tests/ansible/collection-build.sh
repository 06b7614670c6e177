#!/usr/bin/env bash
# The collection built with ansible-galaxy into OUT (under the build tree,
# never the source tree), installed from that tarball into a folder of its
# own as a user installs it, and both modules documented by ansible-doc
# from there.
#
#   collection-build.sh OUT
set -eu
out=$1
source=$(cd "$(dirname "$0")/../.." && pwd)/ansible_collections/vx318/printer
work=$(mktemp -d /tmp/vx318-collection.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
ansible-galaxy collection build "$source" --output-path "$out" --force
tarball=$out/vx318-printer-1.0.0.tar.gz
tar -tzf "$tarball" >"$work/files"
for f in MANIFEST.json README.md CHANGELOG.md meta/runtime.yml plugins/modules/vx318_info.py \
  plugins/modules/vx318_settings.py plugins/module_utils/vx318_console.py plugins/module_utils/vx318_host.py \
  plugins/doc_fragments/vx318_printers.py; do
  grep -qx "$f" "$work/files" || { echo "the tarball lacks $f" >&2; exit 1; }
done
if grep -q '^tests/output' "$work/files"; then echo "the tarball holds test output" >&2; exit 1; fi
# Its dependency, ansible.windows, is for Windows hosts and comes from
# elsewhere (Debian's ansible, or Galaxy): nothing is fetched here.
ansible-galaxy collection install "$tarball" -p "$work/collections" --no-deps
export ANSIBLE_COLLECTIONS_PATH=$work/collections
listed=$(ansible-doc -l vx318.printer)
for module in vx318_info vx318_settings; do
  grep -q "^vx318.printer.$module " <<<"$listed" || { echo "ansible-doc -l lacks $module" >&2; exit 1; }
  ansible-doc "vx318.printer.$module" >"$work/$module.txt"
  for part in "> VX318.PRINTER.$(tr a-z A-Z <<<"$module")" "OPTIONS (= is mandatory):" "EXAMPLES:" "RETURN VALUES:" \
    "- printers" "- executable"; do
    grep -qF -- "$part" "$work/$module.txt" || { echo "ansible-doc $module lacks: $part" >&2; exit 1; }
  done
done
for option in "- settings" "- device_name" "- pin_state" "- update_pin" "- backup_dir"; do
  grep -qF -- "$option" "$work/vx318_settings.txt" || { echo "ansible-doc vx318_settings lacks: $option" >&2; exit 1; }
done
echo "built $tarball; ansible-doc shows both modules"
