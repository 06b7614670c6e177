# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""The console on a Linux host, for the modules: where it is and how it runs."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DEFAULT_PROGRAM = '/usr/bin/vx318cli'


def console_program(module):
    return module.params.get('executable') or module.get_bin_path('vx318cli') or DEFAULT_PROGRAM


def console_runner(module):
    """run(argv, stdin) over run_command, which must pass standard input as
    it is: a profile or a PIN code line, with no newline of its own."""
    def run(argv, stdin):
        return module.run_command(argv, data=stdin, binary_data=True, check_rc=False)
    return run
