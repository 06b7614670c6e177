"""Records, for each case below, every console run the collection's logic
makes on a Windows host, each one run by the Windows console under Wine
against the simulated printers. Started by record-windows-replies.sh, which
sets up the world: the Wine prefix, the simulator (VX318SIM_CONTROL) and the
queue of its second printer. A case that must change nothing is checked on
the printers' wire logs: no set command reached them.

    record_windows_replies.py VX318CLI_EXE FIXTURE_DIR
"""

import importlib.util
import json
import os
import subprocess
import sys

from ansible.module_utils.common.arg_spec import ArgumentSpecValidator

from simulated_printers import Printer

HERE = os.path.dirname(os.path.abspath(__file__))
PLUGINS = os.path.join(HERE, '..', '..', 'ansible_collections', 'vx318', 'printer', 'plugins')


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, os.path.join(PLUGINS, path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


logic = load('vx318_console', 'module_utils/vx318_console.py')
WINDOWS_PROGRAM = load('windows_console', 'plugin_utils/windows_console.py').WINDOWS_PROGRAMS[0]

FIRST = 'VX-318 USB'
SECOND = 'Kasse Büro'
DASHED = '-Lager'
BOTH = dict(printers=[FIRST, SECOND], settings=dict(poweroff=30, autosleep=20),
            device_name={SECOND: 'Back Counter'})


def wine_chatter(line):
    return line.startswith('wine: ') or (len(line) > 5 and line[4] == ':' and
                                         line[5:].split(':')[0] in ('err', 'fixme', 'warn', 'trace'))


class Recorder:
    def __init__(self, exe):
        self.exe = exe
        self.calls = []

    def __call__(self, argv, stdin):
        done = subprocess.run(['wine', self.exe] + argv[1:], input=None if stdin is None else stdin.encode(),
                              stdin=subprocess.DEVNULL if stdin is None else None,
                              capture_output=True, check=False)
        stderr = '\n'.join(line for line in done.stderr.decode().splitlines() if not wine_chatter(line))
        reply = (done.returncode, done.stdout.decode(), stderr)
        self.calls.append(dict(argv=argv, stdin=stdin, rc=reply[0], stdout=reply[1], stderr=reply[2]))
        return reply


def validated(spec, args):
    result = ArgumentSpecValidator(spec).validate(dict(args))
    if result.error_messages:
        raise RuntimeError(result.errors.msg)
    return result.validated_parameters


def record(exe, folder, name, module, args, check_mode=False, printers=()):
    """Records one case; PRINTERS are those it must send no set command to."""
    for printer in printers:
        printer.command('LOGCLEAR')
    recorder = Recorder(exe)
    if module == 'vx318_info':
        result = logic.gather_info(recorder, WINDOWS_PROGRAM, validated(logic.INFO_ARGUMENT_SPEC, args))
    else:
        result = logic.ensure_settings(recorder, WINDOWS_PROGRAM, validated(logic.SETTINGS_ARGUMENT_SPEC, args),
                                       check_mode, True)
    if any(printer.sets_sent() for printer in printers):
        raise RuntimeError('%s sent a set command' % name)
    with open(os.path.join(folder, name + '.json'), 'w', encoding='utf-8') as out:
        json.dump(dict(module=module, args=args, check_mode=check_mode, calls=recorder.calls),
                  out, indent=1, ensure_ascii=False, sort_keys=True)
        out.write('\n')
    print('%s: %d calls, changed %s, failed %s' % (name, len(recorder.calls), result.get('changed'),
                                                   result.get('failed', False)))


def main(exe, folder):
    first = Printer(int(os.environ['VX318SIM_CONTROL'].rsplit(':', 1)[1]), None, None)
    added = dict(line.split('=', 1) for line in first.command('ADD USB002'))
    second = Printer(int(added['control']), None, None)
    both = (first, second)

    def factory():
        for printer in both:
            printer.command('RESET')
        second.command('SET address 00:1B:2C:3D:4E:60')
        second.command('SET devname Back Office')

    os.makedirs(folder, exist_ok=True)
    factory()
    record(exe, folder, 'info_two_queues', 'vx318_info', dict(printers=[FIRST, SECOND]), printers=both)
    record(exe, folder, 'settings_check_differs', 'vx318_settings', BOTH, check_mode=True, printers=both)
    record(exe, folder, 'settings_change', 'vx318_settings', BOTH)
    record(exe, folder, 'settings_after', 'vx318_settings', BOTH, printers=both)
    record(exe, folder, 'settings_check_same', 'vx318_settings', BOTH, check_mode=True, printers=both)
    factory()
    record(exe, folder, 'pin_on', 'vx318_settings', dict(printers=[FIRST], pin_state='on', pin='4321'))
    factory()
    record(exe, folder, 'pin_on_dashed_queue', 'vx318_settings', dict(printers=[DASHED], pin_state='on', pin='4321'))
    factory()
    second.command('FAULT silent')
    record(exe, folder, 'silent_printer', 'vx318_settings', BOTH)
    second.command('CLEAR')
    record(exe, folder, 'wrong_queue', 'vx318_info', dict(printers=['VX-318 Nowhere']))


if __name__ == '__main__':
    main(*sys.argv[1:])
