# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""vx318_settings on every kind of host: the module itself, or on Windows the
same logic over win_command."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.vx318.printer.plugins.module_utils.vx318_console import SETTINGS_ARGUMENT_SPEC, ensure_settings
from ansible_collections.vx318.printer.plugins.plugin_utils.windows_console import ConsoleAction


class ActionModule(ConsoleAction):

    MODULE = 'vx318.printer.vx318_settings'
    ARGUMENT_SPEC = SETTINGS_ARGUMENT_SPEC

    def outcome(self, run, program, params):
        return ensure_settings(run, program, params, self._task.check_mode, self._task.diff)
