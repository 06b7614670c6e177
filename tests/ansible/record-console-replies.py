#!/usr/bin/env python3
"""Records the Linux console's replies to the collection's own console runs,
against simulated printers, for the collection's unit tests to replay.

    record-console-replies.py VX318CLI VX318SIM [OUT.json]

Each scenario runs gather_info or ensure_settings with a run() that starts
the real vx318cli and keeps every call: argv (the program's path left
out), standard input, exit code and report. Run it again whenever the
console's reports or the module's runs change."""

import importlib.util
import json
import os
import subprocess
import sys
import tempfile

import simulated_printers

HERE = os.path.dirname(os.path.abspath(__file__))
COLLECTION = os.path.join(HERE, '..', '..', 'ansible_collections', 'vx318', 'printer')
OUT = os.path.join(COLLECTION, 'tests', 'unit', 'plugins', 'module_utils', 'fixtures', 'console_replies.json')

# The second printer holds an address of its own, so that selectors tell
# the two apart.
SECOND_ADDRESS = '001B2C3D4E60'
PIN = '4321'


def console_logic():
    path = os.path.join(COLLECTION, 'plugins', 'module_utils', 'vx318_console.py')
    spec = importlib.util.spec_from_file_location('vx318_console', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def recording_run(calls):
    def run(argv, stdin):
        done = subprocess.run(argv, input=stdin, capture_output=True, text=True, check=False)
        calls.append(dict(argv=argv[1:], stdin=stdin, rc=done.returncode, stdout=done.stdout))
        return done.returncode, done.stdout, done.stderr
    return run


def factory(sim):
    for printer in sim.printers:
        printer.command('RESET')
    sim.printers[1].command('SET address ' + SECOND_ADDRESS)


def scenarios(a, b, backups):
    """name, which logic, its params, check mode, what to do to the printers first."""
    both = [a, b]
    return [
        ('info', 'gather_info', dict(printers=both), False, 'factory'),
        ('change', 'ensure_settings', dict(printers=both, settings=dict(poweroff=30, autosleep=12),
                                           backup_dir=backups), False, 'factory'),
        ('unchanged', 'ensure_settings', dict(printers=both, settings=dict(poweroff=30, autosleep=12),
                                              backup_dir=backups), False, None),
        ('check_mode', 'ensure_settings', dict(printers=both, settings=dict(poweroff=30)), True, 'factory'),
        ('silent', 'ensure_settings', dict(printers=both, settings=dict(poweroff=30)), False, 'silent'),
        ('names', 'ensure_settings', dict(printers=both, device_name={a: 'Kasse 1', b: 'Kasse 2'}), False,
         'factory'),
        ('pin_on', 'ensure_settings', dict(printers=[a], pin_state='on', pin=PIN), False, 'factory'),
        ('pin_kept', 'ensure_settings', dict(printers=[a], pin_state='on', pin=PIN), False, None),
        ('pin_always', 'ensure_settings', dict(printers=[a], pin_state='on', pin=PIN, update_pin='always'),
         False, None),
        ('bad_value', 'ensure_settings', dict(printers=both, settings=dict(poweroff=300)), False, None),
        ('no_match', 'ensure_settings', dict(address=['0A:0B:0C:0D:0E:0F'], settings=dict(poweroff=30)), False,
         'factory'),
    ]


def main():
    cli, sim_program = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else OUT
    logic = console_logic()
    # No CUPS server of the host is asked: the printers are devices.
    os.environ['CUPS_SERVER'] = '127.0.0.1:1'
    recorded = {}
    with simulated_printers.Simulator(sim_program) as sim, tempfile.TemporaryDirectory() as backups:
        sim.add('USB002')
        a, b = sim.printers[0].serial, sim.printers[1].usb
        for name, function, params, check_mode, before in scenarios(a, b, backups):
            if before:
                factory(sim)
            if before == 'silent':
                sim.printers[1].command('FAULT silent')
            full = dict((k, v.get('default')) for k, v in logic.SETTINGS_ARGUMENT_SPEC.items())
            full.update(params)
            calls = []
            run = recording_run(calls)
            if function == 'gather_info':
                getattr(logic, function)(run, cli, full)
            else:
                getattr(logic, function)(run, cli, full, check_mode, True)
            recorded[name] = dict(params=params, check_mode=check_mode, calls=calls)
            print(name + ': ' + ', '.join('%s %d' % (c['argv'][0], c['rc']) for c in calls))
    with open(out, 'w') as f:
        json.dump(recorded, f, indent=1, sort_keys=True)
        f.write('\n')


if __name__ == '__main__':
    main()
