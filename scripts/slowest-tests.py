#!/usr/bin/env python3
"""Prints the slowest tests of a CTest run from its JUnit file.

    slowest-tests.py RESULTS.xml [COUNT]
"""
import sys
import xml.etree.ElementTree as ET


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 10
    cases = ET.parse(sys.argv[1]).getroot().iter("testcase")
    timed = sorted(((float(c.get("time", 0)), c.get("name", "?")) for c in cases), reverse=True)
    print(f"The {min(count, len(timed))} slowest tests of {len(timed)}:")
    for seconds, name in timed[:count]:
        print(f"  {seconds:7.1f} s  {name}")


if __name__ == "__main__":
    main()
