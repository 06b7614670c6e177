#!/usr/bin/env bash
# Runs ansible-test on the collection with Debian's ansible-core and
# nothing from the network: on a copy outside the source tree (ansible-test
# writes its output beside the collection), with the system's Python 3.11.
#
#   ansible-test.sh sanity|units [ansible-test arguments...]
#
# Each sanity test that has requirements of its own runs in a virtual
# environment that ansible-test would fill with pip from the Python package
# index. For the tests whose requirements Debian packages (validate-modules,
# pep8, pylint, yamllint, ansible-doc, runtime-metadata), that environment
# is made here beforehand over the system's packages, where ansible-test
# looks for it (under a HOME of the run's own), so that it takes it as
# ready. Left out, as they need the index: changelog (antsibull-changelog
# is not in Debian) and import (it checks the modules in an environment
# deliberately bare of the system's packages, which only pip fills).
set -eu
cd "$(dirname "$0")/.."
command=$1; shift
python=/usr/bin/python3
work=$(mktemp -d /tmp/vx318-ansible-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ansible_collections/vx318" "$work/home"
cp -r ansible_collections/vx318/printer "$work/ansible_collections/vx318/"
export HOME=$work/home
skip=()
if [ "$command" = sanity ]; then
  skip=(--skip-test changelog --skip-test import)
  "$python" - "$HOME/.ansible/test/venv" <<'PY'
import json, os, subprocess, sys
sys.path.insert(0, '/usr/lib/python3/dist-packages/ansible_test')
from ansible_test._internal.commands.sanity import hash_pip_commands
from ansible_test._internal.host_configs import NativePythonConfig
from ansible_test._internal.python_requirements import collect_requirements

python = NativePythonConfig(version='3.11', path='/usr/bin/python3.11')
for name in ('validate-modules', 'pep8', 'pylint', 'yamllint', 'ansible-doc', 'runtime-metadata'):
    commands = collect_requirements(python=python, controller=True, virtualenv=False, command=None, ansible=False,
                                    cryptography=False, coverage=False, minimize=False, sanity=name)
    venv = os.path.join(sys.argv[1], 'sanity.' + name, '3.11', hash_pip_commands(commands))
    subprocess.run([python.path, '-m', 'venv', '--system-site-packages', '--without-pip', venv], check=True)
    for meta, text in (('meta.install.json', '[]'), ('meta.yaml.json', 'true'), ('marker.txt', '')):
        with open(os.path.join(venv, meta), 'w') as f:
            f.write(text)
PY
fi
cd "$work/ansible_collections/vx318/printer"
ansible-test "$command" --python 3.11 --color no "${skip[@]}" "$@"
