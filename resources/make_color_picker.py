#!/usr/bin/env python3
"""Writes the colour picker's pictures as BMP files.

128 and 129 are the overlay of the current-colour square (4 and 1 bits per
pixel): a raised bevel around the colour with a small "..." that says a
press opens the colour dialog; 130 is their mask, black where the overlay
shows. 8131 is the grey ramp of the 16-cell grid at 1 bit per pixel
(dithered), 8132 the 36 x 11 cell spectrum at 4 bits per pixel, both with
the grid's black lines on the right and bottom of every cell.
Run from this folder: python3 make_color_picker.py
"""
import struct

# The 16 standard colours of a 4-bit screen (red, green, blue).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
MONO = [(0, 0, 0), (255, 255, 255)]
BLACK, LIGHT, DARK, WHITE = 0, 7, 8, 15

SIDE = 32
BEVEL = 2
DOTS_Y = SIDE - BEVEL - 4
DOTS_X = (SIDE - 12, SIDE - 9, SIDE - 6)


def bmp(width, height, bits, palette, rows):
    """A bottom-up BMP of the rows (lists of palette indices)."""
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(rows):
        packed = 0
        for value in row:
            packed = (packed << bits) | value
        packed <<= stride * 8 - width * bits
        data += packed.to_bytes(stride, "big")
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, len(palette), 0)
    return header + info + table + data


def in_dots(x, y):
    return DOTS_Y <= y < DOTS_Y + 2 and any(d <= x < d + 2 for d in DOTS_X)


def overlay_shows(x, y):
    edge = min(x, y, SIDE - 1 - x, SIDE - 1 - y)
    return edge < BEVEL or in_dots(x, y)


def overlay_colour(x, y, light, dark):
    if in_dots(x, y):
        return BLACK
    if x < BEVEL and y < SIDE - x or y < BEVEL and x < SIDE - y:
        return light  # the lit top and left edges
    return dark


def nearest(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], rgb)))


def spectrum_colour(c, r):
    """The spectrum's colour of a cell, in 16-bit channels (the picker's own table)."""
    levels = [0, 0x4000, 0x8000, 0xC000, 0xE000, 0xFFFF]
    if r < 6:
        return levels[c % 6], levels[c // 6], levels[r]
    if r == 6:
        return (c * 0x750,) * 3
    if r < 10:
        ramp = [0, 0, 0]
        if c < 18:
            ramp[r - 7] = (c + 1) * 0xE38
        else:
            ramp = [(c - 17) * 0xD79] * 3
            ramp[r - 7] = 0xFFFF
        return tuple(ramp)
    k = c % 12
    pair = [(1, 2), (0, 2), (0, 1)][c // 12]
    third = 3 - sum(pair)
    out = [0, 0, 0]
    if k < 6:
        for i in pair:
            out[i] = (k + 1) * 0x2AAA
    else:
        for i in pair:
            out[i] = 0xFFFF
        out[third] = (k - 5) * 0x2492
    return tuple(out)


# A 4 x 4 ordered dither: a grey of level g in 0..16 lights g of the 16 places.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def main():
    light_mono, dark_mono = 1, 0
    overlay4 = [[overlay_colour(x, y, WHITE, DARK) for x in range(SIDE)] for y in range(SIDE)]
    overlay1 = [[BLACK if in_dots(x, y) else (light_mono if overlay_colour(x, y, 1, 0) == 1 else dark_mono)
                 for x in range(SIDE)] for y in range(SIDE)]
    mask = [[0 if overlay_shows(x, y) else 1 for x in range(SIDE)] for y in range(SIDE)]
    ramp_w, ramp_h, cells = 18, 49, 16
    ramp = [[0 if x % ramp_w == ramp_w - 1 or y == ramp_h - 1
             else (1 if BAYER[y % 4][x % 4] < (x // ramp_w) * 16 // 15 else 0)
             for x in range(ramp_w * cells)] for y in range(ramp_h)]
    cell = 8
    spectrum = [[BLACK if x % cell == cell - 1 or y % cell == cell - 1
                 else nearest(tuple(v >> 8 for v in spectrum_colour(x // cell, y // cell)))
                 for x in range(36 * cell)] for y in range(11 * cell)]
    pictures = {"color_picker_128.bmp": bmp(SIDE, SIDE, 4, VGA, overlay4),
                "color_picker_129.bmp": bmp(SIDE, SIDE, 1, MONO, overlay1),
                "color_picker_130.bmp": bmp(SIDE, SIDE, 1, MONO, mask),
                "color_picker_8131.bmp": bmp(ramp_w * cells, ramp_h, 1, MONO, ramp),
                "color_picker_8132.bmp": bmp(36 * cell, 11 * cell, 4, VGA, spectrum)}
    for name, data in pictures.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
