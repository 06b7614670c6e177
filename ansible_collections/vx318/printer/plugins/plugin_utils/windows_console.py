# -*- coding: utf-8 -*-
# Copyright: (c) 2026, The vx318ut authors
# MIT License (see LICENSE at the top of the repository)
"""The controller's side of vx318_info and vx318_settings.

A Windows host has no Python for the modules: there the action plugin runs
the shared logic on the controller and each console run goes to the host
through ansible.windows.win_command. Any other host runs the module itself.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from contextlib import contextmanager

from ansible.errors import AnsibleAction
from ansible.plugins.action import ActionBase
from ansible.utils.vars import merge_hash

# Where the packages install the console: the x64 one and, on 32-bit
# Windows, the x86 one in the first; the x86 one on 64-bit Windows in the
# second.
WINDOWS_PROGRAMS = (
    'C:\\Program Files\\VX-318 Utility\\vx318cli.exe',
    'C:\\Program Files (x86)\\VX-318 Utility\\vx318cli.exe',
)

# The commands that only read the printers, and the option that makes
# apply one of them.
READING_COMMANDS = ('list', 'get', 'diff', 'inventory')
DRY_RUN = '--dry-run'


def only_reads(argv):
    """Whether this console run leaves every printer as it is. Words after
    '--' are queue and file names, however they are spelt."""
    words = argv[1:]
    if '--' in words:
        words = words[:words.index('--')]
    if not words:
        return False
    return words[0] in READING_COMMANDS or (words[0] == 'apply' and DRY_RUN in words)


# The Win32 errors with which CreateProcess finds no program at a path.
NOT_THERE = (2, 3)


def started(reply):
    """win_command reports stdout only for a program it could start."""
    return 'stdout' in reply


def not_there(reply):
    """Whether win_command found no program to start, rather than one it
    could not start."""
    return not started(reply) and reply.get('rc') in NOT_THERE


class ConsoleAction(ActionBase):
    """Runs MODULE on a POSIX host, the logic with win_command on Windows."""

    MODULE = None
    ARGUMENT_SPEC = None

    def outcome(self, run, program, params):
        """The module's result, from the shared logic."""
        raise NotImplementedError

    def run(self, tmp=None, task_vars=None):
        # Both Windows shells, powershell and cmd (the default of Windows'
        # own SSH server), run PowerShell modules such as win_command.
        windows = getattr(self._connection._shell, '_IS_WINDOWS', False)
        self._supports_check_mode = True
        self._supports_async = not windows
        result = super(ConsoleAction, self).run(tmp, task_vars)
        del tmp
        if not windows:
            wrap_async = self._task.async_val and not self._connection.has_native_async
            result = merge_hash(result, self._execute_module(module_name=self.MODULE, task_vars=task_vars,
                                                             wrap_async=wrap_async))
            if not wrap_async:
                self._remove_tmp_path(self._connection._shell.tmpdir)
            return result
        try:
            params = self.validate_argument_spec(argument_spec=self.ARGUMENT_SPEC)[1]
            run = WindowsRun(self, task_vars, params)
            result.update(self.outcome(run, self.program(params), params))
            run.name_program(result.get('commands') or [])
        except AnsibleAction as failure:
            result.update(failure.result)
        finally:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        return result

    @staticmethod
    def program(params):
        return params.get('executable') or WINDOWS_PROGRAMS[0]

    @contextmanager
    def task_modes(self, no_log):
        """The task outside check mode, with this no_log, for one
        win_command call: ActionBase takes both from the task for every
        module it runs, whatever module_args say."""
        held = (self._task.check_mode, self._task.no_log)
        self._task.check_mode, self._task.no_log = False, no_log
        try:
            yield
        finally:
            self._task.check_mode, self._task.no_log = held

    def win_command(self, argv, stdin, task_vars, no_log):
        args = dict(argv=argv, output_encoding_override='utf-8')
        if stdin is not None:
            args['stdin'] = stdin
        with self.task_modes(no_log):
            return self._execute_module(module_name='ansible.windows.win_command', module_args=args,
                                        task_vars=task_vars)


class WindowsRun:
    """The logic's run(argv, stdin) -> (rc, stdout, stderr) over win_command.

    In check mode only the runs that read go to the host, and they go
    outside check mode, as win_command would skip them; any other is
    refused here, so that check mode can never change a printer. A run whose
    standard input holds the PIN code goes with no_log. Without an
    executable given, a package's other folder is tried when the first
    holds no console; a console there that does not start fails the run."""

    def __init__(self, action, task_vars, params):
        self.action = action
        self.task_vars = task_vars
        self.secret = params.get('pin')
        self.programs = [params['executable']] if params.get('executable') else list(WINDOWS_PROGRAMS)

    def __call__(self, argv, stdin):
        task = self.action._task
        if task.check_mode and not only_reads(argv):
            return 2, '', 'not run in check mode, as it could change a printer: %s' % ' '.join(argv[1:])
        no_log = task.no_log or bool(self.secret and stdin and self.secret in stdin)
        tried = []
        for program in self.programs:
            reply = self.action.win_command([program] + list(argv[1:]), stdin, self.task_vars, no_log)
            if started(reply):
                self.programs = [program]
                return reply.get('rc', 0), reply['stdout'], reply.get('stderr', '')
            tried.append('%s: %s' % (program, reply.get('msg', 'not started')))
            if not not_there(reply):
                break
        return reply.get('rc', 2), '', '; '.join(tried)

    def name_program(self, commands):
        """The result's console runs with the program they ran, once it
        was found in the package's other folder."""
        if len(self.programs) == 1:
            for argv in commands:
                argv[0] = self.programs[0]
