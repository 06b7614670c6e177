#!/usr/bin/env python3
"""Checks the sizes the read-me gives against the x86_64 release zip: the
utility and its resource module with their sum (the bench's "Release" line)
and the console program. A figure is whole kilobytes and holds while it is
within 1% of the file's size, so that a small change needs no new figure
and one that has drifted further is caught.

    check_readme_sizes.py README.md RELEASE-win64.zip
"""
import re
import sys
import zipfile

TOLERANCE = 0.01


def sizes_in(path):
    with zipfile.ZipFile(path) as archive:
        return {n.split("/", 1)[1]: archive.getinfo(n).file_size
                for n in archive.namelist() if "/" in n and not n.endswith("/")}


def kilobytes(size):
    return (size + 512) // 1024


def main(readme_path, zip_path):
    with open(readme_path, encoding="utf-8") as readme:
        text = readme.read()
    sizes = sizes_in(zip_path)
    exe, dll, cli = sizes["vx318ut.exe"], sizes["vx318ut.dll"], sizes["vx318cli.exe"]
    figures = []
    release = re.search(r"^Release \(x86_64\): vx318ut\.exe (\d+) KB \+ vx318ut\.dll (\d+) KB = (\d+) KB;",
                        text, re.MULTILINE)
    console = re.search(r"`vx318cli\.exe`\s+is\s+about\s+(\d+)\s+KB\s+for\s+x86_64", text)
    if not release or not console:
        print("FAIL: the read-me lacks its Release line or the console program's size")
        sys.exit(1)
    figures += [("vx318ut.exe", int(release[1]), exe), ("vx318ut.dll", int(release[2]), dll),
                ("vx318ut.exe + vx318ut.dll", int(release[3]), exe + dll),
                ("vx318cli.exe", int(console[1]), cli)]
    failures = [f"the read-me gives {name} as {figure} KB; it is {kilobytes(size)} KB ({size} bytes)"
                for name, figure, size in figures
                if abs(figure * 1024 - size) > max(TOLERANCE * size, 1024)]
    if failures:
        print("FAIL: " + "\nFAIL: ".join(failures))
        sys.exit(1)
    print(f"{readme_path}: sizes within {TOLERANCE:.0%} of {zip_path}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
