#!/usr/bin/env python3
"""Writes the lens dial's knob picture and its mask as BMP files.

The knob is a grey grip with a pointer on its left that points at the
scale; the mask is black where the knob is and white where the pane shows
through. Run from this folder: python3 make_lens_knob.py
"""
import struct

WIDTH, HEIGHT = 22, 11
MIDDLE = HEIGHT // 2
BODY_LEFT = 5  # the pointer takes the columns before it

# The 16 standard colours of a 4-bit screen, so that the knob shows the same
# on every screen (blue, green, red, reserved).
VGA = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
       (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
       (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, LIGHT, DARK, WHITE = 0, 7, 8, 15


def inside(x, y):
    if x >= BODY_LEFT:
        return True
    return abs(y - MIDDLE) <= x  # the pointer widens from its tip at column 0


def knob_colour(x, y):
    if not inside(x, y):
        return BLACK  # hidden by the mask
    if x < BODY_LEFT:
        edge = abs(y - MIDDLE) == x
        return BLACK if edge else LIGHT
    if y in (0, HEIGHT - 1) or x == WIDTH - 1:
        return BLACK
    if y == 1 or (x == BODY_LEFT and y < HEIGHT - 2):
        return WHITE
    if y == HEIGHT - 2 or x == WIDTH - 2:
        return DARK
    if y == MIDDLE and BODY_LEFT + 3 <= x <= WIDTH - 5:
        return BLACK  # the groove that marks the knob's value
    return LIGHT


def bmp(bits, palette, rows):
    """A bottom-up BMP of the rows (lists of palette indices)."""
    stride = (WIDTH * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):
        packed = 0
        for value in row:
            packed = (packed << bits) | value
        packed <<= stride * 8 - WIDTH * bits
        data += packed.to_bytes(stride, "big")
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, bits, 0, len(data), 2835, 2835, len(palette), 0)
    return header + info + table + data


def main():
    knob = [[knob_colour(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    mask = [[0 if inside(x, y) else 1 for x in range(WIDTH)] for y in range(HEIGHT)]
    with open("lens_knob.bmp", "wb") as f:
        f.write(bmp(4, VGA, knob))
    with open("lens_knob_mask.bmp", "wb") as f:
        f.write(bmp(1, [(0, 0, 0), (255, 255, 255)], mask))


if __name__ == "__main__":
    main()
