#!/usr/bin/env python3
"""The collection's modules run by ansible-playbook on localhost against
simulated printers, with the Linux console just built:

    integration.py VX318CLI VX318SIM

A serial printer and a USB one take the fleet's settings: changed the first
time, unchanged (no set command on the wire) the second; check mode and
--diff send no set command and show the change; a silent printer fails the
host with its error while the other's result is returned; the PIN code
reaches the printers but no -vvv log; backups are written once and kept;
the read-me's fleet playbook and inventory run on this host."""

import json
import os
import subprocess
import sys
import re
import tempfile

import simulated_printers
import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, '..', '..'))
PIN = '8642'
FIRST = dict(poweroff=30, autosleep=12)
SECOND = dict(poweroff=45, autosleep=12)
# A device name may begin as an option does.
DASHED_NAME = '-- Till 2 --'

failures = []


def check(ok, what, output=''):
    print(('ok   ' if ok else 'FAIL ') + what)
    if not ok:
        print(output[-4000:])
        failures.append(what)


class Playbooks:
    def __init__(self, cli, work):
        self.work = work
        self.inventory = os.path.join(work, 'hosts.yml')
        with open(self.inventory, 'w') as f:
            json.dump({'all': {'hosts': {'pos1': {'ansible_connection': 'local',
                                                  'ansible_python_interpreter': sys.executable}}}}, f)
        self.env = dict(os.environ, ANSIBLE_COLLECTIONS_PATH=SOURCE, ANSIBLE_LOCAL_TEMP=os.path.join(work, 'tmp'),
                        ANSIBLE_REMOTE_TMP=os.path.join(work, 'tmp'), ANSIBLE_NOCOLOR='1',
                        ANSIBLE_HOST_KEY_CHECKING='0', ANSIBLE_RETRY_FILES_ENABLED='0',
                        ANSIBLE_CALLBACK_RESULT_FORMAT='json', CUPS_SERVER='127.0.0.1:1')
        self.cli = cli

    def run(self, playbook, variables, *options):
        """ansible-playbook's exit code, its output, and the task results it
        printed (ok, changed or fatal) in order."""
        extra = os.path.join(self.work, 'vars.json')
        with open(extra, 'w') as f:
            json.dump(dict(variables, vx318cli=self.cli), f)
        done = subprocess.run(['ansible-playbook', '-i', self.inventory, '-e', '@' + extra,
                               os.path.join(HERE, 'playbooks', playbook)] + list(options),
                              env=self.env, capture_output=True, text=True, check=False)
        os.remove(extra)
        return done.returncode, done.stdout + done.stderr, task_results(done.stdout)


def task_results(output):
    decoder = json.JSONDecoder()
    results = []
    for marker in ('ok: [pos1] => ', 'changed: [pos1] => ', 'fatal: [pos1]: FAILED! => '):
        at = output.find(marker)
        while at >= 0:
            start = at + len(marker)
            results.append((start, decoder.raw_decode(output[start:])[0]))
            at = output.find(marker, start)
    return [r for _, r in sorted(results, key=lambda r: r[0])]


def readme_fleet(work, devices, backups):
    """The read-me's inventory and playbook for many PCs, their Linux group
    made this host over the simulated devices, and the playbook run after a
    vx318_info of the same printers, as a play that reads first would."""
    text = open(os.path.join(SOURCE, 'README.md'), encoding='utf-8').read()
    inventory, playbook = [yaml.safe_load(b) for b in
                           re.findall(r'```yaml\n(.*?)```', text[text.index('### Many PCs'):], re.S)[:2]]
    linux = inventory['printers']['children']['pos_linux']
    linux['hosts'] = {'pos1': {'ansible_connection': 'local', 'ansible_python_interpreter': sys.executable}}
    for name, value in linux['vars'].items():
        linux['vars'][name] = devices if isinstance(value, list) else backups
    del inventory['printers']['children']['pos_windows']
    task = playbook[0]['tasks'][0]
    reads = dict(name='Read first', **{'vx318.printer.vx318_info': dict(printers=task[
        'vx318.printer.vx318_settings']['printers'])})
    playbook[0]['tasks'].insert(0, reads)
    paths = [os.path.join(work, 'readme-inventory.yml'), os.path.join(work, 'readme-fleet.yml')]
    for path, content in zip(paths, (inventory, playbook)):
        with open(path, 'w') as f:
            yaml.safe_dump(content, f)
    return paths


def settings_vars(printers, settings, backups, **more):
    return dict(dict(printers=printers, fleet_settings=settings, backup_dir=backups), **more)


def backups_of(folder):
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return dict((n, open(os.path.join(folder, n)).read()) for n in names)


def clear_logs(printers):
    for p in printers:
        p.command('LOGCLEAR')


def main():
    cli, sim_program = sys.argv[1], sys.argv[2]
    with simulated_printers.Simulator(sim_program) as sim, tempfile.TemporaryDirectory() as work:
        first, second, third = sim.printers[0], sim.add('USB002'), sim.add('USB003')
        second.command('SET address 001B2C3D4E60')
        both = [first, second]
        names = [first.serial, second.usb]
        books = Playbooks(cli, work)
        backups = os.path.join(work, 'backups', 'vx318')

        rc, out, _ = books.run('info.yml', dict(printers=names, addresses=['00:1B:2C:3D:4E:5F', '00:1B:2C:3D:4E:60']),
                               '--check', '-v')
        check(rc == 0, 'vx318_info returns both printers as facts in check mode', out)

        second.command('SET devname ' + DASHED_NAME)
        rc, out, _ = books.run('by_name.yml', dict(printers=names, device_name=DASHED_NAME, found=second.usb), '-v')
        check(rc == 0, 'vx318_info finds a printer by a device name that begins with dashes', out)

        wanted = settings_vars(names, FIRST, backups, device_names={first.serial: 'Kasse 1'}, pin_state='on', pin=PIN)
        rc, log, results = books.run('settings.yml', wanted, '-vvv')
        check(rc == 0 and results and results[-1]['changed'], 'the first run changes the printers', log)
        check(all(p.sets_sent() > 0 for p in both), 'the first run sent set commands to both printers')
        check([p.get('poweroff') for p in both] == ['30', '30'] and first.get('devname') == 'Kasse 1',
              'the printers hold the settings and the name')
        check([p.get('pincode') for p in both] == [PIN, PIN]
              and [p['after']['pin'] for p in results[-1]['printers']] == [True, True],
              'the PIN code reached both printers, which ask for it', log)
        check(PIN not in log and '"pin": "VALUE_SPECIFIED_IN_NO_LOG_PARAMETER"' in log,
              'the PIN code is nowhere in the -vvv log, its option shown as hidden', log)
        check(results and PIN not in json.dumps(results[-1])
              and [c[1:2] + c[-3:] for c in results[-1]['commands'] if c[1] == 'set']
              == [['set', '--', name, 'pin=on'] for name in names],
              'the PIN code is not in the result, nor in the console runs it shows', log)
        saved = backups_of(backups)
        check(len(saved) == 2, 'one backup per printer before its first change: %s' % sorted(saved))

        clear_logs(both)
        rc, out, results = books.run('settings.yml', wanted, '-v')
        check(rc == 0 and results and results[-1]['changed'] is False, 'the second run reports no change', out)
        check([p.sets_sent() for p in both] == [0, 0], 'the second run sent no set command')
        check(backups_of(backups) == saved, 'an unchanged printer gets no new backup')

        clear_logs(both)
        later = settings_vars(names, SECOND, backups)
        rc, out, results = books.run('settings.yml', later, '--check', '--diff', '-v')
        check(rc == 0 and results and results[-1]['changed'], 'check mode says what would change', out)
        check([p.sets_sent() for p in both] == [0, 0] and [p.get('poweroff') for p in both] == ['30', '30'],
              'check mode sent no set command')
        for name in names:
            shown = '--- before: %s\n+++ after: %s\n@@ -1,4 +1,4 @@\n {\n     "autosleep": 12,\n' \
                    '-    "poweroff": 30\n+    "poweroff": 45\n }\n' % (name, name)
            check(shown in out, '--diff shows the change of ' + name)

        rc, out, results = books.run('settings.yml', later, '-v')
        check(rc == 0 and [p.get('poweroff') for p in both] == ['45', '45'], 'the later change is made', out)
        now = backups_of(backups)
        check(len(now) == 4 and all(now.get(n) == text for n, text in saved.items()),
              'later backups are new files and the first ones are kept: %s' % sorted(now))

        third.command('FAULT silent')
        rc, out, results = books.run('settings.yml', settings_vars([first.serial, third.usb], FIRST, backups), '-v')
        failed = results[-1] if results else {}
        printers = failed.get('printers') or [{}, {}]
        check(rc == 2 and 'fatal: [pos1]: FAILED!' in out, 'a silent printer fails its host', out)
        check(failed.get('rc') == 4 and failed.get('msg') == third.usb + ': poweroff: The setting cannot be read from'
              ' the printer. Check that it is switched on and connected.', 'with the console\'s error and exit code')
        check(printers[0].get('exit_code') == 0 and printers[0].get('changed') and first.get('poweroff') == '30',
              'the other printer is changed and its result returned')

        inventory, playbook = readme_fleet(work, names, backups)
        env = dict(books.env, PATH=os.path.dirname(cli) + os.pathsep + os.environ['PATH'])
        done = subprocess.run(['ansible-playbook', '-i', inventory, playbook, '-e', 'vault_vx318_pin=' + PIN],
                              env=env, capture_output=True, text=True, check=False)
        check(done.returncode == 0 and [p.get('powersave') for p in both] == ['2', '2'],
              "the read-me's fleet playbook and inventory take this host's printers", done.stdout + done.stderr)
    if failures:
        print('%d check(s) failed' % len(failures))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
