# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""What vx318_info and vx318_settings do, over the console's JSON reports.

Nothing here starts a program or touches a file: every console run goes
through the caller's run(argv, stdin) -> (rc, stdout, stderr), so that a
Linux host (AnsibleModule.run_command) and a Windows host (win_command from
an action plugin) share one reading of the reports.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# The settings a profile may hold, by the console's names. The device
# name goes through device_name (it belongs to one printer) and the PIN
# state through pin_state (its code cannot be read back).
PROFILE_SETTINGS = ('poweroff', 'autosleep', 'cmdsys', 'autosleep_off', 'powersave', 'devicefind')

# The console's exit codes that matter here.
EXIT_DONE = 0
EXIT_DIFFERS = 1
EXIT_USAGE = 2

_SELECTOR_SPEC = dict(
    printers=dict(type='list', elements='str'),
    address=dict(type='list', elements='str'),
    name=dict(type='str'),
    executable=dict(type='str'),
    wait=dict(type='int', default=30),
)

INFO_ARGUMENT_SPEC = dict(_SELECTOR_SPEC)

SETTINGS_ARGUMENT_SPEC = dict(
    _SELECTOR_SPEC,
    settings=dict(type='dict', default={}),
    device_name=dict(type='raw'),
    pin=dict(type='str', no_log=True),
    pin_state=dict(type='str', choices=['on', 'off']),
    update_pin=dict(type='str', choices=['always', 'on_change'], default='on_change'),
    backup_dir=dict(type='str'),
)


class ConsoleFault(Exception):
    """A console run whose report cannot be used: the task fails with it."""

    def __init__(self, msg, rc):
        super(ConsoleFault, self).__init__(msg)
        self.msg = msg
        self.rc = rc


def _report(run, argv, stdin=None):
    """The console's one JSON object, with its exit code."""
    rc, out, err = run(argv, stdin)
    try:
        report = json.loads(out)
    except ValueError:
        report = None
    if not isinstance(report, dict) or not isinstance(report.get('printers'), list):
        text = (err or out or '').strip()
        raise ConsoleFault('%s gave no report (exit code %s): %s' % (argv[0], rc, text), rc)
    report['exit_code'] = rc
    return report


def _common_options(params):
    wait = params.get('wait')
    return ['--json', '--quiet', '--wait', str(30 if wait is None else wait)]


def _selection(params):
    """The console's words for the printers asked for, selectors included."""
    printers = params.get('printers') or []
    addresses = params.get('address') or []
    name = params.get('name')
    if 'all' in printers and len(printers) > 1:
        raise ConsoleFault("printers: 'all' stands alone", EXIT_USAGE)
    if not printers and not addresses and name is None:
        raise ConsoleFault('printers, address or name is needed', EXIT_USAGE)
    # The console works on a printer named twice twice, and its second
    # entry, with nothing left to change, would hide the first's change.
    twice = sorted(set(p for p in printers if printers.count(p) > 1))
    if twice:
        raise ConsoleFault('printers: named twice: %s' % ', '.join(twice), EXIT_USAGE)
    words = []
    for address in addresses:
        words += ['--address', address]
    if name is not None:
        # Joined to its option, as a device name may begin with dashes.
        words.append('--name=' + name)
    if not printers or printers == ['all']:
        return words + ['--all']
    return words + ['--'] + list(printers)


def _inventory(run, program, params):
    report = _report(run, [program, 'inventory'] + _common_options(params) + _selection(params))
    if not report['printers'] and report['exit_code'] != EXIT_DONE:
        raise ConsoleFault(report.get('error') or 'the console failed', report['exit_code'])
    return report['printers']


def _failure(result, rows):
    """Fails result when a printer did: msg names each one with its error,
    rc is the highest exit code, as the console's own run code is."""
    failed = [r for r in rows if r.get('exit_code', EXIT_DONE) not in (EXIT_DONE, EXIT_DIFFERS)]
    if failed:
        result['failed'] = True
        result['msg'] = '; '.join('%s: %s' % (r.get('queue'), r.get('error')) for r in failed)
        result['rc'] = max(r['exit_code'] for r in failed)
    return result


def _fault_result(fault, extra=None):
    result = dict(changed=False, failed=True, msg=fault.msg, rc=fault.rc, printers=[])
    result.update(extra or {})
    return result


def _logged(run, function, *args):
    """function's result with the console runs it made, each as its argv:
    what a -vvv log shows of them, and never a PIN code, which goes on
    standard input."""
    commands = []

    def logging_run(argv, stdin):
        commands.append(list(argv))
        return run(argv, stdin)
    result = function(logging_run, *args)
    result['commands'] = commands
    return result


def gather_info(run, program, params):
    """vx318_info: every printer's inventory row, as facts too."""
    return _logged(run, _gather_info, program, params)


def ensure_settings(run, program, params, check_mode, diff):
    """vx318_settings: the printers' settings, device names and PIN state
    made as asked; the console changes only what differs, reads back, and
    writes the backup before a printer's first change."""
    return _logged(run, _ensure_settings, program, params, check_mode, diff)


def _gather_info(run, program, params):
    try:
        rows = _inventory(run, program, params)
    except ConsoleFault as fault:
        return _fault_result(fault, dict(ansible_facts=dict(vx318_printers=[])))
    result = dict(changed=False, printers=rows, ansible_facts=dict(vx318_printers=rows))
    return _failure(result, rows)


_DECIMAL_DIGITS = frozenset('0123456789')


def _whole_number(name, value):
    if isinstance(value, bool):
        raise ConsoleFault('settings.%s: give a number, not true or false' % name, EXIT_USAGE)
    if isinstance(value, int):
        return value
    text = str(value).strip()
    # isdigit() takes other scripts' digits too, which int() refuses or reads
    # as a number the user did not write.
    if text and set(text) <= _DECIMAL_DIGITS:
        return int(text)
    raise ConsoleFault('settings.%s: give a whole number' % name, EXIT_USAGE)


def _wanted_settings(params):
    wanted = {}
    for name, value in (params.get('settings') or {}).items():
        if name not in PROFILE_SETTINGS:
            hint = {'devname': ' (use device_name)', 'pin': ' (use pin_state and pin)'}.get(name, '')
            raise ConsoleFault('settings: %s is not a setting a profile may hold%s; these are: %s'
                               % (name, hint, ', '.join(PROFILE_SETTINGS)), EXIT_USAGE)
        wanted[name] = _whole_number(name, value)
    return wanted


_ASCII_LETTERS_AND_DIGITS = _DECIMAL_DIGITS | frozenset('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ')


def _checked_pin(params):
    """The PIN code is checked before any printer is changed: the console
    would refuse it only after the settings' apply, and check mode would
    report a change that cannot be made. The message never holds the code."""
    state = params.get('pin_state')
    pin = params.get('pin')
    if pin is not None and state != 'on':
        raise ConsoleFault('pin is given only with pin_state on', EXIT_USAGE)
    if state == 'on' and not pin:
        raise ConsoleFault('pin_state on needs the PIN code in pin', EXIT_USAGE)
    if state == 'on' and not (4 <= len(pin) <= 8 and set(pin) <= _ASCII_LETTERS_AND_DIGITS):
        raise ConsoleFault('pin: a PIN code is 4 to 8 ASCII letters or digits', EXIT_USAGE)


def _device_names(params, rows):
    """queue -> the device name wanted for it. A plain string names the one
    printer selected; a dict names printers by their queue, and a queue in
    it that was not selected is refused rather than guessed at."""
    given = params.get('device_name')
    if given is None:
        return {}
    queues = [r.get('queue') for r in rows]
    if isinstance(given, dict):
        unknown = sorted(str(q) for q in given if q not in queues)
        if unknown:
            raise ConsoleFault('device_name: no printer selected is %s' % ', '.join(unknown), EXIT_USAGE)
        return dict((q, _checked_device_name(q, n)) for q, n in given.items())
    if len(rows) != 1:
        raise ConsoleFault('device_name: a plain name is for one printer, and %d are selected; '
                           'give a dict of printer to name' % len(rows), EXIT_USAGE)
    return {queues[0]: _checked_device_name(queues[0], given)}


def _checked_device_name(queue, name):
    """Each printer's name is checked before any printer is changed: the
    console would refuse a bad one only in that printer's own apply, after
    the printers before it were changed."""
    if isinstance(name, bool) or not isinstance(name, (str, int)):
        raise ConsoleFault('device_name for %s: give a name' % queue, EXIT_USAGE)
    text = str(name)
    if not (1 <= len(text) <= 12 and all(' ' <= c <= '~' for c in text)):
        raise ConsoleFault('device_name for %s: a device name is 1 to 12 characters, each a printable ASCII one'
                           % queue, EXIT_USAGE)
    return text


def _profile_text(settings, devname):
    wanted = dict(settings)
    if devname is not None:
        wanted['devname'] = devname
    return json.dumps(dict(format_version=1, settings=wanted), sort_keys=True)


def _apply(run, program, params, queues, profile, check_mode):
    """One apply of a profile given on standard input; its entries by queue."""
    argv = [program, 'apply'] + _common_options(params)
    if check_mode:
        argv.append('--dry-run')
    elif params.get('backup_dir'):
        argv += ['--backup', params['backup_dir']]
    report = _report(run, argv + ['--', '-'] + queues, profile)
    entries = dict((e.get('queue'), e) for e in report['printers'])
    if not entries:
        raise ConsoleFault(report.get('error') or 'the console failed', report['exit_code'])
    return entries


def _set_pin(run, program, params, queue, state):
    """The PIN state set on its own run, the code on standard input only."""
    stdin = params['pin'] + '\n' if state == 'on' else None
    # The queue after the end of the options, as a queue may be named
    # like one (--name=X would set another printer's PIN code).
    argv = [program, 'set'] + _common_options(params) + ['--', queue, 'pin=' + state]
    report = _report(run, argv, stdin)
    for entry in report['printers']:
        if entry.get('queue') == queue:
            return entry
    return dict(queue=queue, exit_code=report['exit_code'], error=report.get('error'), changes=[])


def _pin_wanted(params, before):
    """The pin state to send, or None: a code cannot be read back, so an
    unchanged state sends it again only with update_pin always."""
    state = params.get('pin_state')
    if state is None:
        return None
    held = 'on' if before.get('pin') else 'off'
    if held != state or (state == 'on' and params.get('update_pin') == 'always'):
        return state
    return None


def _shown(values, names):
    return dict((n, values.get(n)) for n in names)


def _printer_result(row, names):
    before = _shown(row.get('settings') or {}, names)
    return dict(queue=row.get('queue'), address=row.get('address'), exit_code=row.get('exit_code'),
                error=row.get('error'), changed=False, changed_settings=[], sent={}, backup=None,
                before=before, after=dict(before))


def _take_apply(printer, entry, wanted, check_mode):
    printer['exit_code'] = entry.get('exit_code')
    printer['error'] = entry.get('error')
    printer['backup'] = entry.get('backup')
    if check_mode:
        printer['changed_settings'] = list(entry.get('would_change') or [])
        for name in printer['changed_settings']:
            printer['after'][name] = wanted.get(name)
        return
    printer['changed_settings'] = list(entry.get('changed') or [])
    for change in entry.get('changes') or []:
        printer['sent'][change['setting']] = change.get('value')
        if change.get('ok'):
            printer['after'][change['setting']] = change.get('value')


def _take_pin(printer, entry, state):
    printer['exit_code'] = entry.get('exit_code')
    printer['error'] = entry.get('error')
    for change in entry.get('changes') or []:
        if change.get('setting') != 'pin':
            continue
        # A change the console tried was sent, taken or not; a busy or
        # refused run sent nothing.
        printer['sent']['pin'] = state
        if change.get('ok'):
            printer['after']['pin'] = change.get('value')
            printer['changed_settings'].append('pin')


def _groups(rows, settings, names):
    """The printers that take one profile, each group in the order given:
    each printer's own device name makes a profile of its own."""
    groups = []
    for row in rows:
        profile = _profile_text(settings, names.get(row['queue'])) if settings or row['queue'] in names else None
        if profile is None:
            continue
        for group in groups:
            if group[0] == profile:
                group[1].append(row['queue'])
                break
        else:
            groups.append((profile, [row['queue']]))
    return groups


def _changed(printers):
    for printer in printers:
        printer['changed'] = bool(printer['changed_settings'])
    return any(p['changed'] for p in printers)


def _diff(printers):
    return [dict(before_header=p['queue'], after_header=p['queue'], before=p['before'], after=p['after'])
            for p in printers if p['exit_code'] in (EXIT_DONE, EXIT_DIFFERS)]


def _ensure_settings(run, program, params, check_mode, diff):
    try:
        settings = _wanted_settings(params)
        _checked_pin(params)
        rows = _inventory(run, program, params)
        names = _device_names(params, rows)
    except ConsoleFault as fault:
        return _fault_result(fault)
    shown = list(settings) + (['devname'] if names else []) + (['pin'] if params.get('pin_state') else [])
    printers = [_printer_result(r, sorted(shown)) for r in rows]
    by_queue = dict((p['queue'], p) for p in printers)
    read = [r for r in rows if r.get('exit_code') == EXIT_DONE]
    try:
        for profile, queues in _groups(read, settings, names):
            entries = _apply(run, program, params, queues, profile, check_mode)
            wanted = json.loads(profile)['settings']
            for queue in queues:
                _take_apply(by_queue[queue], entries.get(queue, dict(exit_code=EXIT_USAGE, error='not reported')),
                            wanted, check_mode)
        for row in read:
            printer = by_queue[row['queue']]
            state = _pin_wanted(params, row.get('settings') or {})
            if state is None or printer['exit_code'] not in (EXIT_DONE, EXIT_DIFFERS):
                continue
            if check_mode:
                printer['changed_settings'].append('pin')
                printer['after']['pin'] = state == 'on'
            else:
                _take_pin(printer, _set_pin(run, program, params, row['queue'], state), state)
    except ConsoleFault as fault:
        # The printers worked on before the console failed keep their
        # changes, and the task says so.
        return _fault_result(fault, dict(printers=printers, changed=_changed(printers)))
    result = dict(changed=_changed(printers), printers=printers)
    if diff:
        result['diff'] = _diff(printers)
    return _failure(result, printers)
