# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""vx318_info on every kind of host: the module itself, or on Windows the
same logic over win_command."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.vx318.printer.plugins.module_utils.vx318_console import INFO_ARGUMENT_SPEC, gather_info
from ansible_collections.vx318.printer.plugins.plugin_utils.windows_console import ConsoleAction


class ActionModule(ConsoleAction):

    MODULE = 'vx318.printer.vx318_info'
    ARGUMENT_SPEC = INFO_ARGUMENT_SPEC

    def outcome(self, run, program, params):
        return gather_info(run, program, params)
