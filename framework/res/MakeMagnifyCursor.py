#!/usr/bin/env python3
"""Draws the print preview's magnifier cursor (Magnify.cur): a lens with a plus sign and a
handle, 32 x 32, the hot spot in the lens's centre. Run it again after changing the picture."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), 'tools'))
from picture_files import _icon_image  # noqa: E402

SIZE = 32
CENTRE = (11, 11)
CLEAR, BLACK, WHITE = (0, 0, 0, 0), (0, 0, 0, 255), (255, 255, 255, 255)


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    cx, cy = CENTRE
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= 7.5:
                px[y][x] = WHITE
            elif d <= 9.5:
                px[y][x] = BLACK
    for i in range(-4, 5):
        px[cy][cx + i] = BLACK
        px[cy + i][cx] = BLACK
    for i in range(0, 9):
        for w in range(-1, 2):
            x, y = cx + 7 + i + w, cy + 7 + i
            if 0 <= x < SIZE and 0 <= y < SIZE:
                px[y][x] = BLACK
    return px


def main():
    data = _icon_image(draw())
    out = struct.pack('<HHH', 0, 2, 1)
    out += struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, CENTRE[0], CENTRE[1], len(data), 6 + 16)
    with open(os.path.join(HERE, 'Magnify.cur'), 'wb') as f:
        f.write(out + data)


if __name__ == '__main__':
    main()
