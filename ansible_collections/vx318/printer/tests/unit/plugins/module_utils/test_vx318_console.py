# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""The shared logic against the Linux console's recorded replies
(tests/ansible/record-console-replies.py records them against simulated
printers): each scenario replays its console runs in order, and the logic
must ask for exactly the runs recorded."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

import pytest

from ansible_collections.vx318.printer.plugins.module_utils import vx318_console as console

with open(os.path.join(os.path.dirname(__file__), 'fixtures', 'console_replies.json')) as f:
    RECORDED = json.load(f)

PIN = '4321'


class Replay:
    def __init__(self, calls):
        self.recorded = list(calls)
        self.asked = []

    def commands(self):
        return [argv[1] for argv, stdin in self.asked]

    def runs_of(self, command):
        return [(argv, stdin) for argv, stdin in self.asked if argv[1] == command]

    def __call__(self, argv, stdin):
        self.asked.append((argv, stdin))
        assert self.recorded, 'a console run beyond those recorded: %r' % (argv,)
        call = self.recorded.pop(0)
        assert argv == ['vx318cli'] + call['argv']
        assert stdin == call['stdin']
        return call['rc'], call['stdout'], ''


def params_of(given):
    params = dict((k, v.get('default')) for k, v in console.SETTINGS_ARGUMENT_SPEC.items())
    params.update(given)
    return params


def replayed(name, **changed_params):
    scenario = RECORDED[name]
    run = Replay(scenario['calls'])
    params = params_of(dict(scenario['params'], **changed_params))
    if name == 'info':
        result = console.gather_info(run, 'vx318cli', params)
    else:
        result = console.ensure_settings(run, 'vx318cli', params, scenario['check_mode'], True)
    assert not run.recorded, 'recorded runs left unasked'
    return result, run


def result_of(name):
    return replayed(name)[0]


def runs_of(name):
    return replayed(name)[1]


# scenario: changed, rc (None: not failed), per printer (changed settings, sent)
CASES = [
    ('change', True, None, [(['poweroff', 'autosleep'], {'poweroff': 30, 'autosleep': 12})] * 2),
    ('unchanged', False, None, [([], {})] * 2),
    ('check_mode', True, None, [(['poweroff'], {})] * 2),
    ('silent', True, 4, [(['poweroff'], {'poweroff': 30}), ([], {})]),
    ('names', True, None, [(['devname'], {'devname': 'Kasse 1'}), (['devname'], {'devname': 'Kasse 2'})]),
    ('pin_on', True, None, [(['pin'], {'pin': 'on'})]),
    ('pin_kept', False, None, [([], {})]),
    ('pin_always', True, None, [(['pin'], {'pin': 'on'})]),
    ('bad_value', False, 2, [([], {})] * 2),
    ('no_match', False, 3, []),
]


@pytest.mark.parametrize('name, changed, rc, printers', CASES, ids=[c[0] for c in CASES])
def test_settings_results(name, changed, rc, printers):
    result = result_of(name)
    assert result['changed'] is changed
    assert result.get('rc') == rc
    assert result.get('failed', False) is (rc is not None)
    assert [(p['changed_settings'], p['sent']) for p in result['printers']] == printers
    for printer in result['printers']:
        assert printer['changed'] is bool(printer['changed_settings'])


def test_a_change_shows_before_and_after_per_printer():
    result = result_of('change')
    queues = RECORDED['change']['params']['printers']
    assert result['diff'] == [dict(before_header=q, after_header=q, before={'poweroff': 60, 'autosleep': 30},
                                   after={'poweroff': 30, 'autosleep': 12}) for q in queues]
    assert all(p['backup'] for p in result['printers'])


def test_check_mode_runs_the_dry_run_and_shows_what_would_be():
    result, run = replayed('check_mode')
    applies = [argv for argv, stdin in run.runs_of('apply')]
    assert applies and all('--dry-run' in argv and '--backup' not in argv for argv in applies)
    assert [p['after'] for p in result['printers']] == [{'poweroff': 30}] * 2
    assert [p['before'] for p in result['printers']] == [{'poweroff': 60}] * 2


def test_a_second_run_asks_only_reads():
    assert runs_of('unchanged').commands() == ['inventory', 'apply']


def test_the_settings_go_as_a_profile_on_standard_input():
    argv, stdin = runs_of('change').runs_of('apply')[0]
    assert argv[argv.index('--') + 1] == '-'
    assert json.loads(stdin) == {'format_version': 1, 'settings': {'poweroff': 30, 'autosleep': 12}}


def test_a_failed_printer_fails_with_its_error_and_the_other_stays():
    result = result_of('silent')
    ok, silent = result['printers']
    assert ok['exit_code'] == 0 and ok['after'] == {'poweroff': 30}
    assert silent['exit_code'] == 4
    assert result['msg'] == '%s: %s' % (silent['queue'], silent['error'])
    assert 'cannot be read from the printer' in silent['error']
    assert [d['before_header'] for d in result['diff']] == [ok['queue']]


def test_a_console_run_that_fails_midway_keeps_the_changes_made_before():
    calls = [dict(c) for c in RECORDED['names']['calls']]
    calls[-1].update(rc=139, stdout='')
    result = console.ensure_settings(Replay(calls), 'vx318cli', params_of(RECORDED['names']['params']), False, False)
    assert (result['failed'], result['rc'], result['changed']) == (True, 139, True)
    assert [p['changed'] for p in result['printers']] == [True, False]


def test_a_pin_state_that_finds_its_printer_busy_was_not_sent():
    calls = [dict(c) for c in RECORDED['pin_on']['calls']]
    queue = RECORDED['pin_on']['params']['printers'][0]
    busy = dict(queue=queue, exit_code=5, error='busy', changes=[])
    calls[-1].update(rc=5, stdout=json.dumps(dict(command='set', error=None, exit_code=5, printers=[busy])))
    result = console.ensure_settings(Replay(calls), 'vx318cli', params_of(RECORDED['pin_on']['params']), False, False)
    assert (result['failed'], result['rc'], result['changed']) == (True, 5, False)
    assert result['printers'][0]['sent'] == {}


def test_a_value_the_console_refuses_fails_with_its_text():
    result = result_of('bad_value')
    assert result['msg'] == 'standard input: settings.poweroff: 300 is not a whole number from 0 to 255'


def test_a_selector_that_matches_nothing_fails_with_the_console_text():
    result = result_of('no_match')
    assert result['msg'].startswith('--address 0A:0B:0C:0D:0E:0F: no printer holds it')


@pytest.mark.parametrize('name', ['pin_on', 'pin_always'])
def test_the_pin_code_goes_on_standard_input_only(name):
    result, run = replayed(name)
    sets = run.runs_of('set')
    assert sets and all(stdin == PIN + '\n' for argv, stdin in sets)
    assert all(PIN not in ' '.join(argv) for argv, stdin in run.asked)
    assert result['commands'] == [argv for argv, stdin in run.asked]
    assert PIN not in json.dumps(result)


def test_a_queue_named_like_an_option_stays_a_queue():
    queue = '--name=Front'
    scenario = json.loads(json.dumps(RECORDED['pin_on']).replace('/dev/pts/3', queue))
    result = console.ensure_settings(Replay(scenario['calls']), 'vx318cli', params_of(scenario['params']), False, False)
    assert result['commands'][-1][-3:] == ['--', queue, 'pin=on']
    assert result['printers'][0]['after'] == {'pin': True}


def test_the_facts_are_the_inventory_rows():
    result = result_of('info')
    rows = result['ansible_facts']['vx318_printers']
    assert result['printers'] == rows and result['changed'] is False and 'failed' not in result
    assert [r['address'] for r in rows] == ['00:1B:2C:3D:4E:5F', '00:1B:2C:3D:4E:60']
    assert rows[0]['settings']['poweroff'] == 60


PROFILE_HOLDS = '; these are: poweroff, autosleep, cmdsys, autosleep_off, powersave, devicefind'

# Refused before any console run, or after the read only: params, message
REFUSED = [
    (dict(printers=['all', 'x']), "printers: 'all' stands alone"),
    (dict(printers=None), 'printers, address or name is needed'),
    (dict(printers=['a', 'b', 'a']), 'printers: named twice: a'),
    (dict(settings={'pin': 'on'}), 'settings: pin is not a setting a profile may hold (use pin_state and pin)'
                                   + PROFILE_HOLDS),
    (dict(settings={'devname': 'x'}), 'settings: devname is not a setting a profile may hold (use device_name)'
                                      + PROFILE_HOLDS),
    (dict(settings={'poweroff': True}), 'settings.poweroff: give a number, not true or false'),
    (dict(settings={'poweroff': 'soon'}), 'settings.poweroff: give a whole number'),
    (dict(settings={'poweroff': '\u00b2'}), 'settings.poweroff: give a whole number'),
    (dict(settings={'poweroff': '\u0663'}), 'settings.poweroff: give a whole number'),
    (dict(pin=PIN), 'pin is given only with pin_state on'),
    (dict(pin_state='on'), 'pin_state on needs the PIN code in pin'),
    (dict(pin_state='on', pin='123'), 'pin: a PIN code is 4 to 8 ASCII letters or digits'),
    (dict(pin_state='on', pin='123456789'), 'pin: a PIN code is 4 to 8 ASCII letters or digits'),
    (dict(pin_state='on', pin='12 34'), 'pin: a PIN code is 4 to 8 ASCII letters or digits'),
    (dict(pin_state='on', pin='12\n34'), 'pin: a PIN code is 4 to 8 ASCII letters or digits'),
    (dict(pin_state='on', pin='12é4'), 'pin: a PIN code is 4 to 8 ASCII letters or digits'),
]


@pytest.mark.parametrize('given, msg', REFUSED)
@pytest.mark.parametrize('check_mode', [False, True])
def test_refused_before_the_console_runs(given, msg, check_mode):
    run = Replay([])
    result = console.ensure_settings(run, 'vx318cli', params_of(dict(dict(printers=['a']), **given)), check_mode,
                                     False)
    assert (result['failed'], result['msg'], result['rc'], run.asked) == (True, msg, 2, [])


USB_QUEUE = RECORDED['info']['params']['printers'][1]


@pytest.mark.parametrize('device_name, msg', [
    ('Kasse', 'device_name: a plain name is for one printer, and 2 are selected; give a dict of printer to name'),
    ({'/dev/nowhere': 'Kasse'}, 'device_name: no printer selected is /dev/nowhere'),
    ({'/dev/pts/3': 'Good', USB_QUEUE: 'Thirteen char'},
     'device_name for %s: a device name is 1 to 12 characters, each a printable ASCII one' % USB_QUEUE),
    ({'/dev/pts/3': '', USB_QUEUE: 'Good'},
     'device_name for /dev/pts/3: a device name is 1 to 12 characters, each a printable ASCII one'),
    ({'/dev/pts/3': 'Good', USB_QUEUE: 'Kasse\x1b[2J'},
     'device_name for %s: a device name is 1 to 12 characters, each a printable ASCII one' % USB_QUEUE),
    ({'/dev/pts/3': 'Good', USB_QUEUE: 'Kass\u00e9'},
     'device_name for %s: a device name is 1 to 12 characters, each a printable ASCII one' % USB_QUEUE),
    ({'/dev/pts/3': 'Good', USB_QUEUE: None}, 'device_name for %s: give a name' % USB_QUEUE),
])
def test_device_names_that_fit_no_printer_are_refused(device_name, msg):
    scenario = RECORDED['info']
    run = Replay(scenario['calls'])
    params = params_of(dict(scenario['params'], device_name=device_name))
    result = console.ensure_settings(run, 'vx318cli', params, False, False)
    assert (result['failed'], result['msg'], run.commands()) == (True, msg, ['inventory'])


def test_a_report_that_is_no_json_fails_with_what_the_console_said():
    result = console.gather_info(lambda argv, stdin: (127, '', 'not found\n'), '/nowhere/vx318cli',
                                 params_of(dict(printers=['all'])))
    assert (result['failed'], result['rc']) == (True, 127)
    assert result['msg'] == '/nowhere/vx318cli gave no report (exit code 127): not found'
