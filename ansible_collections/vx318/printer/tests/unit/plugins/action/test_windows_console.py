# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""The action plugins on a Windows host, replaying the Windows console's
recorded replies (fixtures/, made by tests/ansible/record-windows-replies.sh),
and on any other host."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

import pytest

from ansible.playbook.play_context import PlayContext
from ansible.playbook.task import Task
from ansible.plugins.action import ActionBase
from ansible.plugins.loader import shell_loader

from ansible_collections.vx318.printer.plugins.action import vx318_info, vx318_settings
from ansible_collections.vx318.printer.plugins.plugin_utils.windows_console import WINDOWS_PROGRAMS, WindowsRun, only_reads

FIXTURES = os.path.join(os.path.dirname(__file__), 'fixtures')
PLUGINS = dict(vx318_info=vx318_info.ActionModule, vx318_settings=vx318_settings.ActionModule)
FIRST = 'VX-318 USB'
SECOND = u'Kasse B\u00fcro'
# The console's words for a printer that does not answer.
SILENT = 'cannot be read from the printer'
# Why CreateProcess started no program, by its Win32 error code.
NOT_STARTED = {2: 'The system cannot find the file specified', 3: 'The system cannot find the path specified',
               5: 'Access is denied'}


class Connection:
    has_native_async = False
    socket_path = None
    become = None

    def __init__(self, shell):
        self._shell = shell_loader.get(shell)


def fixture(name):
    with open(os.path.join(FIXTURES, name + '.json'), encoding='utf-8') as f:
        return json.load(f)


def plugin(module, args, shell='powershell', check_mode=False, diff=True):
    task = Task()
    task.action = 'vx318.printer.' + module
    task.args = dict(args)
    task.check_mode = check_mode
    task.diff = diff
    return PLUGINS[module](task, Connection(shell), PlayContext(), loader=None, templar=None,
                           shared_loader_obj=None)


class Host:
    """The Windows host as recorded: answers a win_command call whose argv
    and stdin the recording holds, as win_command reports it (its
    arguments, standard input included, come back in invocation whatever
    no_log says), and keeps each call with the check mode and no_log it
    reached the host with."""

    def __init__(self, action, calls, program=WINDOWS_PROGRAMS[0], unstarted=None):
        self.action = action
        self.replies = dict((self.key([program] + c['argv'][1:], c['stdin']), c) for c in calls)
        self.unstarted = unstarted or {}
        self.calls = []
        action._execute_module = self

    @staticmethod
    def key(argv, stdin):
        return json.dumps([argv, stdin])

    def __call__(self, module_name=None, module_args=None, task_vars=None, **kwargs):
        args = dict(module_args)
        ActionBase._update_module_args(self.action, module_name, args, task_vars or {})
        call = dict(module=module_name, argv=args['argv'], stdin=args.get('stdin'),
                    check_mode=args['_ansible_check_mode'], no_log=args['_ansible_no_log'])
        self.calls.append(call)
        assert module_name == 'ansible.windows.win_command'
        # The console writes UTF-8 to a pipe, whatever the host's code page.
        assert args['output_encoding_override'] == 'utf-8'
        invocation = dict(module_args=dict(module_args))
        code = self.unstarted.get(call['argv'][0])
        if code:
            msg = "Failed to run: '\"%s\" %s': CreateProcessW() failed (%s, Win32ErrorCode %d - 0x%08X)" % (
                call['argv'][0], ' '.join(call['argv'][1:]), NOT_STARTED[code], code, code)
            return dict(failed=True, rc=code, invocation=invocation, msg=msg)
        reply = self.replies.get(self.key(call['argv'], call['stdin']))
        assert reply is not None, 'a call the recording does not hold: %r' % call
        result = dict(rc=reply['rc'], stdout=reply['stdout'], stderr=reply['stderr'], changed=True,
                      invocation=invocation)
        if reply['rc']:
            result.update(failed=True, msg='non-zero return code')
        return result

    def commands(self):
        return [c['argv'][1] + (' --dry-run' if '--dry-run' in c['argv'] else '') for c in self.calls]


def replay(name, check_mode=None, shell='powershell'):
    case = fixture(name)
    action = plugin(case['module'], case['args'], shell,
                    case['check_mode'] if check_mode is None else check_mode)
    windows = Host(action, case['calls'])
    result = action.run(task_vars={})
    secret = case['args'].get('pin')
    for call in windows.calls:
        assert not call['check_mode'], 'win_command skips what it is given in check mode'
        if secret:
            assert all(secret not in word for word in call['argv'])
            assert call['no_log'] or secret not in (call['stdin'] or '')
    if secret:
        assert secret not in json.dumps(result)
    return result, windows


def settings_of(result, setting):
    return dict((p['queue'], (p['before'].get(setting), p['after'].get(setting))) for p in result['printers'])


# name, changed, failed, rc, the commands sent, poweroff before/after per queue
CASES = [
    ('info_two_queues', False, False, None, ['inventory'], None),
    ('settings_check_differs', True, False, None, ['inventory', 'apply --dry-run', 'apply --dry-run'],
     {FIRST: (60, 30), SECOND: (60, 30)}),
    ('settings_change', True, False, None, ['inventory', 'apply', 'apply'],
     {FIRST: (60, 30), SECOND: (60, 30)}),
    ('settings_after', False, False, None, ['inventory', 'apply', 'apply'],
     {FIRST: (30, 30), SECOND: (30, 30)}),
    ('settings_check_same', False, False, None, ['inventory', 'apply --dry-run', 'apply --dry-run'],
     {FIRST: (30, 30), SECOND: (30, 30)}),
    ('pin_on', True, False, None, ['inventory', 'set'], None),
    ('pin_on_dashed_queue', True, False, None, ['inventory', 'set'], None),
    ('silent_printer', True, True, 4, ['inventory', 'apply'], {FIRST: (60, 30), SECOND: (None, None)}),
    ('wrong_queue', False, True, 3, ['inventory'], None),
]


@pytest.mark.parametrize('name, changed, failed, rc, commands, poweroff', CASES)
def test_recorded_replies(name, changed, failed, rc, commands, poweroff):
    result, windows = replay(name)
    assert windows.commands() == commands
    assert result['changed'] is changed
    assert result.get('failed', False) is failed
    assert result.get('rc') == rc
    if poweroff is not None:
        assert settings_of(result, 'poweroff') == poweroff
        assert dict((d['before_header'], (d['before'].get('poweroff'), d['after'].get('poweroff')))
                    for d in result['diff']) == dict((q, v) for q, v in poweroff.items() if v != (None, None))
    if fixture(name)['check_mode']:
        assert all(only_reads(c['argv']) for c in windows.calls)


@pytest.mark.parametrize('check_mode, shell', [(False, 'powershell'), (True, 'powershell'), (False, 'cmd')])
def test_info_gives_the_printers_as_facts(check_mode, shell):
    result = replay('info_two_queues', check_mode, shell)[0]
    assert [p['queue'] for p in result['printers']] == [FIRST, SECOND]
    assert [p['address'] for p in result['printers']] == ['00:1B:2C:3D:4E:5F', '00:1B:2C:3D:4E:60']
    assert result['ansible_facts']['vx318_printers'] == result['printers']


def test_a_failed_printer_fails_the_task_and_the_other_is_still_reported():
    result = replay('silent_printer')[0]
    assert SECOND in result['msg'] and SILENT in result['msg']
    by_queue = dict((p['queue'], p) for p in result['printers'])
    assert by_queue[FIRST]['changed'] and by_queue[FIRST]['exit_code'] == 0
    assert by_queue[SECOND]['exit_code'] == 4 and SILENT in by_queue[SECOND]['error']


def test_a_wrong_queue_gives_the_console_error():
    result = replay('wrong_queue')[0]
    assert result['msg'] == 'VX-318 Nowhere: no printer queue named "VX-318 Nowhere" uses the Quillon VX-318 driver'


def test_the_pin_code_goes_on_standard_input_with_no_log():
    result, windows = replay('pin_on')
    pin_call = windows.calls[-1]
    assert pin_call['argv'][1] == 'set' and pin_call['argv'][-3:] == ['--', FIRST, 'pin=on']
    assert pin_call['stdin'] == '4321\n' and pin_call['no_log']
    assert not windows.calls[0]['no_log']
    assert result['printers'][0]['after']['pin'] is True


def test_check_mode_refuses_a_run_that_could_change_a_printer():
    action = plugin('vx318_settings', dict(printers=[FIRST], pin_state='on', pin='4321'), check_mode=True)
    windows = Host(action, [])
    rc, out, err = WindowsRun(action, {}, action._task.args)([WINDOWS_PROGRAMS[0], 'set', FIRST, 'pin=on'], '4321\n')
    assert (rc, out) == (2, '') and 'check mode' in err and '4321' not in err
    assert windows.calls == []


@pytest.mark.parametrize('argv, reads', [
    (['vx318cli', 'inventory', '--json', '--', 'q'], True),
    (['vx318cli', 'apply', '--json', '--dry-run', '--', '-', 'q'], True),
    (['vx318cli', 'apply', '--json', '--', '-', '--dry-run'], False),
    (['vx318cli', 'apply', '--json', '--', '-', 'q'], False),
    (['vx318cli', 'set', 'q', 'pin=on', '--json'], False),
    (['vx318cli', 'reset', 'q', '--yes'], False),
    (['vx318cli'], False),
])
def test_only_reads(argv, reads):
    assert only_reads(argv) is reads


@pytest.mark.parametrize('executable, unstarted, program', [
    (None, {}, WINDOWS_PROGRAMS[0]),
    (None, {WINDOWS_PROGRAMS[0]: 2}, WINDOWS_PROGRAMS[1]),
    (None, {WINDOWS_PROGRAMS[0]: 3}, WINDOWS_PROGRAMS[1]),
    ('D:\\Tools\\vx318cli.exe', {}, 'D:\\Tools\\vx318cli.exe'),
])
def test_the_console_is_found_where_the_package_puts_it(executable, unstarted, program):
    case = fixture('info_two_queues')
    args = dict(case['args'], executable=executable) if executable else case['args']
    action = plugin('vx318_info', args)
    windows = Host(action, case['calls'], program=program, unstarted=unstarted)
    result = action.run(task_vars={})
    assert not result.get('failed') and len(result['printers']) == 2
    assert [c['argv'][0] for c in windows.calls] == list(unstarted) + [program]
    assert [argv[0] for argv in result['commands']] == [program]


@pytest.mark.parametrize('unstarted, rc', [
    ({WINDOWS_PROGRAMS[0]: 2, WINDOWS_PROGRAMS[1]: 3}, 3),
    ({WINDOWS_PROGRAMS[0]: 5}, 5),
])
def test_a_console_that_does_not_start_fails_with_why(unstarted, rc):
    """Only a console that is not there sends the run to the other
    folder: one that is there and does not start fails the task, rather
    than leave it to another console that happens to be installed."""
    case = fixture('info_two_queues')
    action = plugin('vx318_info', case['args'])
    windows = Host(action, case['calls'], program=WINDOWS_PROGRAMS[1], unstarted=unstarted)
    result = action.run(task_vars={})
    assert result['failed'] and result['rc'] == rc
    assert [c['argv'][0] for c in windows.calls] == list(unstarted)
    assert all(p in result['msg'] and NOT_STARTED[code] in result['msg'] for p, code in unstarted.items())


def test_bad_arguments_fail_before_any_call():
    action = plugin('vx318_settings', dict(printers=[FIRST], settings='poweroff'))
    windows = Host(action, [])
    result = action.run(task_vars={})
    assert result['failed'] and 'settings' in result['msg'] and windows.calls == []


@pytest.mark.parametrize('module', sorted(PLUGINS))
def test_other_hosts_run_the_module(module):
    args = dict(printers=['all'], pin='4321') if module == 'vx318_settings' else dict(printers=['all'])
    action = plugin(module, args, shell='sh')
    calls = []

    def module_run(module_name=None, module_args=None, task_vars=None, wrap_async=False):
        calls.append((module_name, module_args))
        return dict(changed=False, printers=[])

    action._execute_module = module_run
    assert action.run(task_vars={}) == dict(changed=False, printers=[])
    assert calls == [('vx318.printer.' + module, None)]
