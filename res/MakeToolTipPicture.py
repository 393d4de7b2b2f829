#!/usr/bin/env python3
"""Draws the picture of the external tool dialog's tooltips (bitmap 245): a blue round sign
with a white "i", 32x32, magenta (FF00FF) being transparent. Writes pictures/ToolTip.bmp."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
BLUE = (40, 96, 200)
DARK_BLUE = (16, 48, 128)
WHITE = (255, 255, 255)
SIZE = 32


def sign():
    px = [[MAGENTA] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if d <= 13.5:
                px[y][x] = DARK_BLUE if d > 12.3 else BLUE
    # the dot and the stem of the "i"
    for y in range(7, 11):
        for x in range(14, 18):
            px[y][x] = WHITE
    for y in range(13, 25):
        for x in range(14, 18):
            px[y][x] = WHITE
    for x in range(12, 20):
        px[24][x] = WHITE
    return px


if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures', 'ToolTip.bmp'), [sign()])
