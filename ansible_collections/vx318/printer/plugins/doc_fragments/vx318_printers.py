# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    # The options that choose the printers and run the console, the same in
    # every module.
    DOCUMENTATION = r'''
options:
  printers:
    description:
      - The printers, as the console names them. On Linux a serial device (C(/dev/ttyUSB0)), a USB
        printer-class device (C(/dev/usb/lp0) or C(usb:PATH)) or a CUPS queue; on Windows a printer queue.
      - C(all) alone takes every printer the console finds (its C(--all)). A printer named twice fails the task.
      - With C(address) or C(name) and no C(printers), all printers are searched.
    type: list
    elements: str
  address:
    description:
      - Only the printers whose device address is one of these (C(AA:BB:CC:DD:EE:FF), either case).
      - An address that no printer holds, or that two hold, fails the task with the console's message and changes
        nothing.
    type: list
    elements: str
  name:
    description:
      - Only the printer whose device name is this, as the printer holds it.
    type: str
  executable:
    description:
      - The console program. Default on Linux C(vx318cli) found on the path, or C(/usr/bin/vx318cli); on Windows
        C(C:\Program Files\VX-318 Utility\vx318cli.exe), or where that holds none the same in the folder
        Program Files (x86), where the x86 package goes on 64-bit Windows.
    type: str
  wait:
    description:
      - Seconds to wait for a printer that another run is using (the console's C(--wait)); then that printer
        fails with exit code 5.
    type: int
    default: 30
'''
