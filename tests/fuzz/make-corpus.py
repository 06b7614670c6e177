#!/usr/bin/env python3
"""Writes the fuzz targets' seeds into corpus/TARGET/, a few small cases each
in the layout the target's source describes. Run it again after changing a
layout; libFuzzer finds the rest from these."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MARK = bytes([0x80, 0x20, 0x42])
# A status reply of the VX-318: the mark, then model code 0x0318 low byte first.
FRAME = MARK + bytes([0x18, 0x03]) + bytes(range(0x10, 0x10 + 27))


def pieces(*parts):
    """(milliseconds, fails, bytes) for each read."""
    out = b""
    for ms, fails, data in parts:
        assert ms < 0x80 and len(data) < 0x100
        out += bytes([(0x80 if fails else 0) | ms, len(data)]) + data
    return out


def status_frame(size_choice, budget_ms, start, *parts):
    return bytes(size_choice) + struct.pack(">BI", budget_ms // 10, start) + pieces(*parts)


def transfer_loop(length, timeout_ms, start, *calls):
    out = struct.pack(">HBI", length, timeout_ms // 10, start)
    for ms, fails, moves in calls:
        out += bytes([(0x80 if fails else 0) | ms, moves])
    return out


SEEDS = {
    "status_frame": {
        "whole-frame": status_frame([0x00], 500, 0, (5, False, FRAME)),
        "junk-then-split-mark": status_frame(
            [0x00], 500, 1000,
            (5, False, bytes([0x11, 0x22, 0x80])), (5, False, FRAME[1:12]), (5, False, FRAME[12:])),
        "failed-and-empty-reads": status_frame(
            [0x00], 800, 0,
            (100, True, FRAME[:10]), (100, False, b""), (20, False, FRAME)),
        "clock-wraps-one-byte-reads": status_frame(
            [0x00], 500, 0xFFFFFF00, *[(1, False, bytes([b])) for b in FRAME]),
        "frame-too-late": status_frame([0x00], 50, 0, (60, False, FRAME[:16]), (1, False, FRAME[16:])),
        "work-buffer-frame": status_frame(
            [0x81, 0x01], 1000, 0, (1, False, bytes(40)), (1, False, MARK + bytes(200)), (1, False, bytes(70))),
    },
    "transfer_loop": {
        "all-at-once": transfer_loop(32, 1000, 0, (1, False, 32)),
        "trickle-with-failures": transfer_loop(
            10, 1000, 0, (5, False, 1), (5, True, 3), (5, False, 0), (5, False, 4), (5, False, 9)),
        "too-slow": transfer_loop(100, 50, 0, (40, False, 10), (40, False, 10), (40, False, 10)),
        "clock-wraps": transfer_loop(5, 300, 0xFFFFFFF0, (10, False, 2), (10, False, 2), (10, False, 1)),
        "nothing-to-move": transfer_loop(0, 100, 0),
    },
    "byte_reply": {
        "raw": bytes([0x00, 0x05]) + struct.pack(">I", 5),
        "power-save-with-flag": bytes([0x81, 0x04]) + struct.pack(">I", 1),
        "find": bytes([0x02, 0x03]) + struct.pack(">I", 1),
        "pin-state-over-255": bytes([0x03, 0x01]) + struct.pack(">I", 0x101),
    },
    "address_reply": {
        "typical": bytes([0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F]),
        "all-ones": bytes([0xFF] * 6),
        "zeros": bytes(6),
    },
    "firmware_version": {
        "version-123": b"123",
        "version-007-and-more": b"007\r\n",
        "two-digits": b"12",
        "not-digits": b"1a\x00",
    },
    "text_reply": {
        "name": bytes([12, 5]) + b"VX318",
        "pin-and-next-reply": bytes([8, 4]) + b"1234" + bytes([0x03]),
        "empty": bytes([12, 0]),
        "longest-announced": bytes([31, 255]) + bytes(range(0x20, 0x7F)) * 3,
        "cut-short": bytes([12, 20]) + b"ABCDEFG",
        "zero-inside": bytes([12, 6]) + b"AB\x00CD",
    },
    "text_rules": {
        "name": b"VX-318 desk",
        "pin": b"1a2B",
        "name-too-long": b"ABCDEFGHIJKLM",
        "pin-with-blank": b"12 34",
        "high-byte": b"Caf\xe9",
    },
    "byte_number": {
        "zero": b"0",
        "top": b"255",
        "leading-zeros": b"000042",
        "too-big": b"256",
        "sign": b"+5",
    },
    "choice_values": {
        "sleep-off-72": bytes([0]) + struct.pack(">Ii", 72, 7),
        "cmdsys-2-unknown": bytes([1]) + struct.pack(">Ii", 2, -1),
        "power-save-byte-5": bytes([2]) + struct.pack(">Ii", 5, 3),
        "find": bytes([3]) + struct.pack(">Ii", 1, 1),
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
