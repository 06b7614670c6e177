#!/usr/bin/env python3
"""Draws the program icon, a printer on a blue rounded square, and writes it
as a Windows .ico with seven 32-bit images.

Only the standard library is used so the icon can be redrawn anywhere; the
build itself takes the committed resources/vx318ut.ico and needs no Python.

    python3 scripts/make-icon.py [resources/vx318ut.ico]
"""
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 256)
# Vista and later read PNG images in an .ico; smaller images stay BMP so
# that every loader understands them.
PNG_FROM = 256

BLUE_TOP = (52, 132, 219)
BLUE_BOTTOM = (24, 78, 160)
BODY = (236, 240, 245)
BODY_EDGE = (150, 162, 180)
SLOT = (40, 56, 80)
PAPER = (255, 255, 255)
INK = (150, 165, 190)
LAMP = (70, 200, 90)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def background_colour(_x, y):
    t = min(max(y, 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(BLUE_TOP, BLUE_BOTTOM))


def layers(size):
    """Shapes from back to front, in unit coordinates. Small images drop the
    details that would only blur at their size."""
    shapes = [
        (rounded_rect(0.03, 0.03, 0.97, 0.97, 0.20), background_colour),
        (rounded_rect(0.29, 0.14, 0.71, 0.46, 0.02), PAPER),
        (rounded_rect(0.12, 0.37, 0.88, 0.71, 0.07), BODY_EDGE),
        (rounded_rect(0.14, 0.39, 0.86, 0.69, 0.055), BODY),
        (rounded_rect(0.24, 0.57, 0.76, 0.63, 0.02), SLOT),
        (rounded_rect(0.29, 0.60, 0.71, 0.87, 0.02), PAPER),
    ]
    if size >= 24:
        shapes.append((circle(0.76, 0.47, 0.035), LAMP))
    if size >= 32:
        for top in (0.67, 0.73, 0.79):
            shapes.append((rounded_rect(0.35, top, 0.65, top + 0.025, 0.01), INK))
    return shapes


def render(size):
    """Returns rows of (r, g, b, a) from the top, supersampled for smooth
    edges."""
    n = 4 if size <= 64 else 3
    shapes = layers(size)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    colour = None
                    for inside, fill in shapes:
                        if inside(x, y):
                            colour = fill(x, y) if callable(fill) else fill
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                cov = acc[3]
                row.append((round(acc[0] / cov), round(acc[1] / cov),
                            round(acc[2] / cov), round(255 * cov / (n * n))))
        rows.append(row)
    return rows


def bmp_entry(rows):
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    # The AND mask still matters to loaders that ignore the alpha channel.
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_r, _g, _b, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def png_entry(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    return (b'\x89PNG\r\n\x1a\n'
            + png_chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + png_chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + png_chunk(b'IEND', b''))


def ico(images):
    count = len(images)
    out = bytearray(struct.pack('<HHH', 0, 1, count))
    offset = 6 + 16 * count
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _size, data in images:
        out += data
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, '..', 'resources', 'vx318ut.ico')
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png_entry(rows) if size >= PNG_FROM else bmp_entry(rows)))
    with open(target, 'wb') as f:
        f.write(ico(images))


if __name__ == '__main__':
    main()
