#!/usr/bin/env python3
"""Writes the program's icons (ICO) and cursors (CUR), 32 x 32, into the
folder above. Run by hand when a picture changes."""
import math
import os
import struct

SIZE = 32
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def dib(pixels, mask, palette):
    """A 4-bit BITMAPINFOHEADER image of twice the height, XOR rows then AND
    rows, bottom-up. pixels: 32 rows of palette indices; mask: 32 rows of
    booleans, True where the screen shows through."""
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    xor = b""
    for y in reversed(range(SIZE)):
        row = pixels[y]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
    andbits = b""
    for y in reversed(range(SIZE)):
        row = mask[y]
        andbits += bytes(sum((1 << (7 - i)) for i in range(8) if row[x + i]) for x in range(0, SIZE, 8))
    return header + table + xor + andbits


def container(kind, image, hot=(0, 0)):
    # kind 1 icon, 2 cursor; the entry's planes/bits fields hold the hot spot for cursors.
    a, b = (1, 4) if kind == 1 else hot
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, a, b, len(image), 6 + 16)
    return struct.pack("<HHH", 0, kind, 1) + entry + image


PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREY, WHITE, BLUE, RED, YELLOW = 0, 8, 15, 12, 9, 11


def canvas():
    return [[0] * SIZE for _ in range(SIZE)], [[True] * SIZE for _ in range(SIZE)]


def put(pix, mask, x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pix[y][x] = c
        mask[y][x] = False


def rect(pix, mask, x0, y0, x1, y1, c, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                put(pix, mask, x, y, c)
            elif fill is not None:
                put(pix, mask, x, y, fill)


def room_icon(accent):
    """A room in perspective: back wall, floor and an open door."""
    pix, mask = canvas()
    rect(pix, mask, 1, 1, 30, 30, BLACK, WHITE)
    rect(pix, mask, 9, 7, 22, 20, BLACK, YELLOW)
    for i in range(8):
        put(pix, mask, 2 + i, 2 + i * 5 // 6, BLACK)
        put(pix, mask, 29 - i, 2 + i * 5 // 6, BLACK)
        put(pix, mask, 2 + i, 29 - i * 9 // 8, BLACK)
        put(pix, mask, 29 - i, 29 - i * 9 // 8, BLACK)
    for y in range(21, 30):
        for x in range(2, 30):
            if pix[y][x] == WHITE:
                put(pix, mask, x, y, GREY)
    rect(pix, mask, 13, 11, 18, 20, BLACK, accent)
    return pix, mask


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


write("frame.ico", container(1, dib(*room_icon(BLUE), PALETTE)))
write("window.ico", container(1, dib(*room_icon(RED), PALETTE)))

# Tool cursors 10000 to 10012: a cross hair with a small sign per tool, hot
# spot in the centre; the pointer tools an arrow with its hot spot at the tip.
SIGNS = ["arrow", "cross", "plus", "box", "circle", "hand", "zoom", "unzoom", "rotate", "eye", "drop", "scale",
         "marker"]


def outlined(pix, mask, points):
    for (x, y) in points:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if mask[y + dy][x + dx] if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE else False:
                    put(pix, mask, x + dx, y + dy, WHITE)
    for (x, y) in points:
        put(pix, mask, x, y, BLACK)


def tool_cursor(sign):
    pix, mask = canvas()
    if sign == "arrow":
        pts = [(x, y) for y in range(16) for x in range(y // 2 + 1) if x in (0, y // 2) or y == 15]
        outlined(pix, mask, pts)
        return pix, mask, (0, 0)
    pts = [(16, y) for y in range(8, 25) if abs(y - 16) > 1] + [(x, 16) for x in range(8, 25) if abs(x - 16) > 1]
    c = 22
    if sign == "plus":
        pts += [(c + 4, y) for y in range(2, 9)] + [(x, 5) for x in range(c + 1, c + 8)]
    elif sign == "box":
        pts += [(x, y) for x in range(c, c + 7) for y in range(2, 9) if x in (c, c + 6) or y in (2, 8)]
    elif sign == "circle" or sign == "zoom" or sign == "unzoom":
        pts += [(c + 3 + round(3 * math.cos(a / 8 * math.pi)), 5 + round(3 * math.sin(a / 8 * math.pi)))
                for a in range(16)]
        if sign == "zoom":
            pts += [(c + 3, 4), (c + 3, 6), (c + 2, 5), (c + 4, 5)]
        if sign == "unzoom":
            pts += [(c + 2, 5), (c + 3, 5), (c + 4, 5)]
    elif sign == "hand":
        pts += [(x, y) for x in range(c, c + 7, 2) for y in range(2, 7)] + [(x, 7) for x in range(c, c + 7)]
    elif sign == "rotate":
        pts += [(c + 3 + round(3 * math.cos(a / 8 * math.pi)), 5 + round(3 * math.sin(a / 8 * math.pi)))
                for a in range(12)] + [(c + 6, 2), (c + 7, 3)]
    elif sign == "eye":
        pts += [(x, 5 + (1 if x in (c, c + 6) else 0) * 0) for x in range(c, c + 7)] + [(c + 3, 4), (c + 3, 6)]
    elif sign == "drop":
        pts += [(c + 3, 2), (c + 2, 3), (c + 4, 3), (c + 1, 4), (c + 5, 4), (c + 1, 5), (c + 5, 5), (c + 2, 6),
                (c + 3, 6), (c + 4, 6)]
    elif sign == "scale":
        pts += [(c + i, 2 + i) for i in range(7)] + [(c, 2), (c + 1, 2), (c, 3), (c + 6, 8), (c + 5, 8), (c + 6, 7)]
    elif sign == "marker":
        pts += [(c + i, 2) for i in range(7)] + [(c + 1 + i, 3) for i in range(5)] + [(c + 3, 4), (c + 3, 5)]
    outlined(pix, mask, pts)
    return pix, mask, (16, 16)


for i, sign in enumerate(SIGNS):
    pix, mask, hot = tool_cursor(sign)
    write("tool%02d.cur" % i, container(2, dib(pix, mask, PALETTE), hot))

# The wait animation, cursors 128 to 134: a watch whose hand turns.
for frame in range(7):
    pix, mask = canvas()
    ring = [(16 + round(10 * math.cos(a / 24 * math.pi)), 16 + round(10 * math.sin(a / 24 * math.pi)))
            for a in range(48)]
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 16) ** 2 + (y - 16) ** 2 <= 100:
                put(pix, mask, x, y, WHITE)
    outlined(pix, mask, ring)
    angle = frame * 2 * math.pi / 7 - math.pi / 2
    for r in range(8):
        put(pix, mask, 16 + round(r * math.cos(angle)), 16 + round(r * math.sin(angle)), BLACK)
    put(pix, mask, 16, 16, BLACK)
    write("wait%d.cur" % frame, container(2, dib(pix, mask, PALETTE), (16, 16)))
