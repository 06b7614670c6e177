#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: vx318_settings
short_description: Set Quillon VX-318 printers to a desired state
version_added: 1.0.0
description:
  - Makes the stored settings, device names and PIN state of the host's VX-318 printers what is asked, changing only
    what differs, and returns per printer what was sent, what the printer held before and what it holds after.
  - The settings and the device name go to the VX-318 console (C(vx318cli apply -)) as a profile on standard input;
    the console reads the printer, changes only the settings that differ, reads them back, and with C(backup_dir)
    writes a backup before the printer's first change. A second run with the same options sends no change and
    reports C(changed=false).
  - The PIN state is set by a run of its own (C(vx318cli set -- PRINTER pin=on)), the PIN code on its standard input,
    never on a command line, in the result or in a log.
  - In check mode the console's dry run (C(apply --dry-run)) reads the printers and nothing is sent;
    C(changed) says what would change.
  - With C(--diff), one before/after pair per printer, of the settings the task manages.
  - On Linux hosts it runs C(vx318cli) of the Debian package; on Windows hosts the collection's action plugin runs
    C(vx318cli.exe) through M(ansible.windows.win_command) with the same options and reads the same reports.
  - A printer that fails (no answer, busy, wrong model...) fails the task with the console's error text and exit
    code; the other printers are still worked on and their results returned.
extends_documentation_fragment:
  - vx318.printer.vx318_printers
options:
  settings:
    description:
      - The settings wanted, by the console's names, with whole numbers as the printer stores them.
      - C(poweroff) and C(autosleep) 0 to 255; C(cmdsys) 0, 1 or 3; C(autosleep_off) 0, 1, 3, 6, 18, 36, 54, 72 or
        255; C(powersave) 0 to 2; C(devicefind) 0 or 1. The console refuses any other value before anything is sent.
      - Settings not named are left as they are.
    type: dict
    default: {}
  device_name:
    description:
      - The device name wanted, 1 to 12 printable ASCII characters; every name is checked before any printer is changed.
      - A dict gives each printer its own, keyed by the printer as C(printers) names it (or as C(all) finds it);
        a key that names no printer selected fails the task. Printers not in it keep their names.
      - A plain string is for exactly one printer selected; with more it fails the task.
    type: raw
  pin_state:
    description:
      - C(on) to have the printer ask for a PIN code, C(off) to have it ask for none.
      - Not given, the PIN state is left as it is.
    type: str
    choices: [ 'on', 'off' ]
  pin:
    description:
      - The PIN code, with C(pin_state=on) only, and needed then; 4 to 8 ASCII letters or digits, checked before any
        printer is changed (in check mode too).
      - It reaches the console on standard input only.
    type: str
  update_pin:
    description:
      - C(on_change) sets the code only when the PIN state changes, as a code cannot be read back to compare.
      - C(always) sets it on every run with C(pin_state=on), and reports a change.
    type: str
    choices: [ 'always', 'on_change' ]
    default: on_change
  backup_dir:
    description:
      - A folder on the host (made when missing) where the console saves each printer's settings, device name
        included, in a new file before the printer's first change; a file is never overwritten.
      - A printer whose backup cannot be written is not changed.
      - A backup holds what a profile can hold, which is not the PIN state, so a change of the PIN state alone
        writes none.
    type: str
notes:
  - Supports C(check_mode) and C(diff_mode).
  - A printer whose firmware cannot be confirmed for a change is not changed.
seealso:
  - module: vx318.printer.vx318_info
author:
  - The vx318ut authors (@vx318ut)
'''

EXAMPLES = r'''
- name: The same power settings on every printer of the host
  vx318.printer.vx318_settings:
    printers: all
    settings:
      poweroff: 30
      autosleep: 30
      powersave: 2
    backup_dir: /var/backups/vx318

- name: Name two printers and have them ask for a PIN code
  vx318.printer.vx318_settings:
    printers:
      - /dev/ttyUSB0
      - usb:/dev/usb/lp0
    device_name:
      /dev/ttyUSB0: Kasse 1
      usb:/dev/usb/lp0: Kasse 2
    pin_state: 'on'
    pin: "{{ vault_vx318_pin }}"

- name: The printer of one address, found among all
  vx318.printer.vx318_settings:
    address:
      - 00:1B:2C:3D:4E:5F
    device_name: Front Desk
'''

RETURN = r'''
printers:
  description: One entry per printer, in the order given.
  returned: always
  type: list
  elements: dict
  contains:
    queue:
      description: The printer as named (or as C(all) found it).
      type: str
      sample: /dev/ttyUSB0
    address:
      description: Its device address.
      type: str
      sample: 00:1B:2C:3D:4E:5F
    changed:
      description: Whether it was changed (in check mode, whether it would be).
      type: bool
    changed_settings:
      description: The settings changed (in check mode, those that would be), C(pin) for the PIN state.
      type: list
      elements: str
      sample: [poweroff, devname]
    sent:
      description: Each setting sent to the printer with its value; C(pin) is C(on) or C(off), never the code.
        Empty in check mode.
      type: dict
      sample: {poweroff: 30, devname: Kasse 1}
    before:
      description: The settings the task manages as the printer held them before (C(pin) true when a code is set).
      type: dict
      sample: {poweroff: 60, devname: VX318-0A1B}
    after:
      description: The same settings as the printer holds them after (in check mode, as they would be).
      type: dict
      sample: {poweroff: 30, devname: Kasse 1}
    backup:
      description: The backup file written before the change, or null.
      type: str
      sample: /var/backups/vx318/pos01_dev-ttyUSB0_00-1B-2C-3D-4E-5F_20270102T030000Z.json
    exit_code:
      description: The console's exit code for this printer (1 in check mode when something would change).
      type: int
      sample: 0
    error:
      description: What went wrong with this printer, or null.
      type: str
commands:
  description: The console runs made, each as its argument vector; a PIN code is never in one, as it goes on the
    console's standard input.
  returned: always
  type: list
  elements: list
  sample: [[/usr/bin/vx318cli, inventory, --json, --quiet, --wait, '30', --, /dev/ttyUSB0]]
msg:
  description: On failure, each failed printer with the console's error text.
  returned: failed
  type: str
  sample: "/dev/ttyUSB1: poweroff: The setting cannot be read from the printer. ..."
rc:
  description: On failure, the highest exit code of the failed printers.
  returned: failed
  type: int
  sample: 4
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vx318.printer.plugins.module_utils.vx318_console import (
    SETTINGS_ARGUMENT_SPEC,
    ensure_settings,
)
from ansible_collections.vx318.printer.plugins.module_utils.vx318_host import console_program, console_runner


def main():
    module = AnsibleModule(argument_spec=SETTINGS_ARGUMENT_SPEC, supports_check_mode=True)
    result = ensure_settings(console_runner(module), console_program(module), module.params,
                             module.check_mode, module._diff)
    if result.get('failed'):
        module.fail_json(**result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
