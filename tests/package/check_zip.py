#!/usr/bin/env python3
"""Checks a release zip: exactly the two programs, the resource module, the
read-me and the licence; neither program imports the port library (they load
it when a USB queue needs it, from their own folder or the system folder
only) and neither needs a MinGW runtime DLL; the resource module holds no
code. Prints the sizes."""
import struct
import sys
import zipfile

# What any Windows 7 system has; anything else would have to ship beside us.
SYSTEM_DLLS = {"advapi32.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll",
               "gdi32.dll", "kernel32.dll", "msvcrt.dll", "user32.dll",
               "winspool.drv", "shell32.dll", "ole32.dll"}
PORT_LIBRARY = "tgfilo.dll"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Image:
    """Just enough of a PE file to read its entry point and its imports."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            fail("not a PE file")
        sections, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.wide = magic == 0x20B
        self.entry = struct.unpack_from("<I", data, optional + 16)[0]
        directories = optional + (112 if self.wide else 96)
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        table = optional + optional_size
        # Virtual size, virtual address, raw size and raw offset of each.
        self.sections = [struct.unpack_from("<8x4I", data, table + 40 * i)
                         for i in range(sections)]

    def offset(self, rva):
        for size, address, raw_size, raw_start in self.sections:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw_start
        fail(f"address {rva:#x} lies in no section")

    def text(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode()

    def imports(self):
        """{dll name in lower case: [ordinal number or function name]}"""
        found = {}
        if self.import_rva == 0:
            return found
        at = self.offset(self.import_rva)
        thunk_size, flag = (8, 1 << 63) if self.wide else (4, 1 << 31)
        while True:
            lookup, _, _, name, first = struct.unpack_from("<5I", self.data, at)
            if name == 0:
                return found
            entries = []
            thunk = self.offset(lookup or first)
            while True:
                value = int.from_bytes(self.data[thunk:thunk + thunk_size], "little")
                if value == 0:
                    break
                entries.append(value & 0xFFFF if value & flag else self.text(value + 2))
                thunk += thunk_size
            found[self.text(name).lower()] = entries
            at += 20


def check_program(name, data):
    for dll in Image(data).imports():
        if dll == PORT_LIBRARY:
            fail(f"{name} imports {PORT_LIBRARY}: the system would look for it "
                 f"before the program starts, in the current folder and on PATH too")
        if dll not in SYSTEM_DLLS:
            fail(f"{name} needs {dll}, which Windows does not bring")


def check_resources(data):
    image = Image(data)
    if image.imports():
        fail("vx318ut.dll imports code; it must hold resources only")
    if image.entry != 0:
        fail("vx318ut.dll has an entry point; it must hold resources only")


def main(path):
    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        top = {n.split("/", 1)[0] for n in names}
        if len(top) != 1:
            fail(f"expected one top folder, got {sorted(top)}")
        files = {n.split("/", 1)[1]: archive.read(n) for n in names}
    expected = {"vx318ut.exe", "vx318cli.exe", "vx318ut.dll", "README.txt", "LICENSE.txt"}
    if set(files) != expected:
        fail(f"expected {sorted(expected)}, got {sorted(files)}")
    programs = ("vx318ut.exe", "vx318cli.exe")
    for program in programs:
        check_program(program, files[program])
    check_resources(files["vx318ut.dll"])
    sizes = ", ".join(f"{n} {len(files[n])} bytes" for n in programs + ("vx318ut.dll",))
    print(f"{path}: {sizes}")


if __name__ == "__main__":
    main(sys.argv[1])
