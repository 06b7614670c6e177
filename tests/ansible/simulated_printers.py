"""Simulated VX-318 printers for the collection's tests: one vx318sim
process, its printers added by USB port name, each reached natively as the
Linux console names a device (a serial pty by its path, a USB one as
usb:LINK), steered and read over its control port."""

import os
import shutil
import socket
import subprocess
import tempfile
import time

# The console's set commands, as the printer receives them: a byte
# setting of either group, or a text item (device name, PIN code).
SET_COMMANDS = ('550B030B', '550B030D', '550D06', '550D07', '550D08', '550D00', '550D01', '550D09')


class Printer:
    def __init__(self, port, serial, usb):
        self.port = port
        self.serial = serial
        self.usb = usb
        self._lines = socket.create_connection(('127.0.0.1', port)).makefile('rw', encoding='latin-1')

    def command(self, line):
        """The reply's lines before OK; a reply of ERR raises."""
        self._lines.write(line + '\n')
        self._lines.flush()
        reply = []
        while True:
            got = self._lines.readline()
            if not got:
                raise RuntimeError('the simulator closed its control port after ' + line)
            got = got.rstrip('\r\n')
            if got == 'OK':
                return reply
            if got.startswith('ERR'):
                raise RuntimeError(line + ': ' + got)
            reply.append(got)

    def get(self, key):
        return self.command('GET ' + key)[-1]

    def sets_sent(self):
        """How many set commands reached the printer since its log was cleared."""
        to_printer = ''.join(line.split()[3] for line in self.command('LOG')
                             if len(line.split()) == 4 and line.split()[1] == 'to')
        return sum(_aligned_count(to_printer, hex_) for hex_ in SET_COMMANDS)


def _aligned_count(stream, hex_):
    count = 0
    at = stream.find(hex_)
    while at >= 0:
        if at % 2 == 0:
            count += 1
        at = stream.find(hex_, at + 1)
    return count


def _fields(lines):
    return dict(part.split('=', 1) for line in lines for part in line.split() if '=' in part)


class Simulator:
    """vx318sim with the first printer's sides linked under a folder of its own."""

    def __init__(self, program):
        self.dir = tempfile.mkdtemp(prefix='vx318-ansible.')
        ready = os.path.join(self.dir, 'sim.ready')
        self._log = open(os.path.join(self.dir, 'sim.log'), 'w')
        self._process = subprocess.Popen(
            [program, '--control', '127.0.0.1:0', '--usb', '127.0.0.1:0', '--usb-pty',
             '--link', os.path.join(self.dir, 'serial1'), '--usb-link', os.path.join(self.dir, 'usb1'),
             '--ready-file', ready], stdout=self._log, stderr=subprocess.STDOUT)
        for _ in range(100):
            if os.path.exists(ready) and os.path.getsize(ready) > 0:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError('the simulated printer did not start')
        with open(ready) as f:
            fields = _fields(f.read().split())
        first = Printer(int(fields['control']), fields['pty'], 'usb:' + os.path.join(self.dir, 'usb1'))
        self.printers = [first]

    def add(self, usb_port):
        """Another printer, on its own USB port name: its USB pty is named by a
        link of the folder, as the console takes usb:PATH."""
        fields = _fields(self.printers[0].command('ADD ' + usb_port))
        link = os.path.join(self.dir, 'usb-' + usb_port)
        os.symlink(fields['usbpty'], link)
        printer = Printer(int(fields['control']), fields['pty'], 'usb:' + link)
        self.printers.append(printer)
        return printer

    def stop(self):
        self._process.terminate()
        self._process.wait()
        self._log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
