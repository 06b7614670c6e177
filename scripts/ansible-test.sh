#!/usr/bin/env bash
# Runs ansible-test on the collection with Debian's ansible-core and
# nothing from the network: on a copy outside the source tree (ansible-test
# writes its output beside the collection), with the controller's own
# Python 3.11 and the Python packages Debian installed.
#
#   ansible-test.sh sanity|units [ansible-test arguments...]
#
# The sanity tests that install their own requirements with pip into a
# virtual environment of theirs need the Python package index, and are left
# out: ansible-doc (the collection's ansible-doc test runs it instead),
# changelog, import, pep8, pylint, runtime-metadata, validate-modules and
# yamllint.
set -eu
cd "$(dirname "$0")/.."
command=$1; shift
work=$(mktemp -d /tmp/vx318-ansible-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ansible_collections/vx318"
cp -r ansible_collections/vx318/printer "$work/ansible_collections/vx318/"
cd "$work/ansible_collections/vx318/printer"
skip=()
if [ "$command" = sanity ]; then
  for t in ansible-doc changelog import pep8 pylint runtime-metadata validate-modules yamllint; do
    skip+=(--skip-test "$t")
  done
fi
ansible-test "$command" --python 3.11 --color no "${skip[@]}" "$@"
