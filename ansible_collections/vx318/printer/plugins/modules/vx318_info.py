#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: vx318_info
short_description: Read the Quillon VX-318 printers of a host
version_added: 1.0.0
description:
  - Runs the VX-318 console's C(inventory) on the host and returns, for each printer, its queue, port, model check,
    firmware version, device name, device address and every setting, as the result and as the fact C(vx318_printers).
  - Never changes anything, so check mode runs it as it is.
  - On Linux hosts it runs C(vx318cli) of the Debian package; on Windows hosts the collection's action plugin runs
    C(vx318cli.exe) through M(ansible.windows.win_command) with the same options.
  - A printer that cannot be read keeps its entry, with its C(error) and C(exit_code), and fails the task.
extends_documentation_fragment:
  - vx318.printer.vx318_printers
notes:
  - Supports C(check_mode); it reads only.
seealso:
  - module: vx318.printer.vx318_settings
author:
  - The vx318ut authors (@vx318ut)
'''

EXAMPLES = r'''
- name: Read every printer of the host
  vx318.printer.vx318_info:
    printers: all

- name: Read one serial printer and the printer of one address
  vx318.printer.vx318_info:
    printers:
      - /dev/ttyUSB0
    address:
      - 00:1B:2C:3D:4E:5F

- name: Show the firmware versions found
  ansible.builtin.debug:
    msg: "{{ vx318_printers | map(attribute='firmware') | list }}"
'''

RETURN = r'''
printers:
  description: One entry per printer, in the order given, as the console's C(inventory --json) reports it.
  returned: always
  type: list
  elements: dict
  contains:
    queue:
      description: The printer as named (or as C(all) found it).
      type: str
      sample: /dev/ttyUSB0
    port:
      description: The device or port it is on.
      type: str
      sample: /dev/ttyUSB0
    port_kind:
      description: C(serial) or C(usb) on Linux, C(com) or C(usb) on Windows.
      type: str
      sample: serial
    model_ok:
      description: Whether the printer reported the VX-318's model code.
      type: bool
    firmware:
      description: The firmware version, or C(unknown) over serial.
      type: str
      sample: "1.05"
    device_name:
      description: The device name the printer holds.
      type: str
      sample: Front Desk
    address:
      description: The device address.
      type: str
      sample: 00:1B:2C:3D:4E:5F
    settings:
      description: Every setting by the console's name; C(pin) is true when a PIN code is set; a value that
        could not be read is null.
      type: dict
      sample: {poweroff: 60, autosleep: 30, autosleep_off: 6, cmdsys: 1, powersave: 1, devicefind: 1,
               devname: Front Desk, pin: false, address: 00:1B:2C:3D:4E:5F}
    read_at:
      description: When it was read, UTC.
      type: str
      sample: "2027-01-02T02:51:28Z"
    exit_code:
      description: The console's exit code for this printer (0 read, 4 no answer, 5 busy...).
      type: int
      sample: 0
    error:
      description: What went wrong with this printer, or null.
      type: str
ansible_facts:
  description: The same entries as the fact C(vx318_printers).
  returned: always
  type: dict
  contains:
    vx318_printers:
      description: As C(printers).
      type: list
      elements: dict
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
    INFO_ARGUMENT_SPEC,
    gather_info,
)
from ansible_collections.vx318.printer.plugins.module_utils.vx318_host import console_program, console_runner


def main():
    module = AnsibleModule(argument_spec=INFO_ARGUMENT_SPEC, supports_check_mode=True)
    result = gather_info(console_runner(module), console_program(module), module.params)
    if result.get('failed'):
        module.fail_json(**result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
