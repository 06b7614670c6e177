#!/usr/bin/env python3
"""Checks that every silent msiexec command the read-me gives (one with /qn)
also gives /norestart: a deployment tool that copies one as it is must not
restart the PCs it installs on.

    check_readme_silent.py README.md
"""
import re
import sys


def main(readme_path):
    with open(readme_path, encoding="utf-8") as readme:
        commands = [line.strip() for line in readme
                    if re.search(r"\bmsiexec\b.*\s/qn\b", line)]
    if not commands:
        print("FAIL: the read-me gives no silent msiexec command")
        sys.exit(1)
    restarting = [c for c in commands if not re.search(r"\s/norestart\b", c)]
    if restarting:
        print("FAIL: silent commands without /norestart:\n" + "\n".join(restarting))
        sys.exit(1)
    print(f"{readme_path}: {len(commands)} silent msiexec commands, each with /norestart")


if __name__ == "__main__":
    main(sys.argv[1])
