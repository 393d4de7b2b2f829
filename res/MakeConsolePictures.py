#!/usr/bin/env python3
"""Draws the two pictures of the console's name list (bitmap 277): 0 a folder (a yellow folder
with a tab), 1 a file (a white page with a folded corner and lines), 16x16 each, magenta
(FF00FF) being transparent. Writes pictures/ConsoleNames.bmp."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
YELLOW = (248, 208, 96)
BROWN = (160, 112, 32)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
GREY = (144, 144, 144)


def blank():
    return [[MAGENTA] * 16 for _ in range(16)]


def folder():
    px = blank()
    # the tab
    for y in range(3, 5):
        for x in range(1, 7):
            px[y][x] = BROWN if y == 3 or x in (1, 6) else YELLOW
    # the body
    for y in range(5, 14):
        for x in range(1, 15):
            edge = y in (5, 13) or x in (1, 14)
            px[y][x] = BROWN if edge else YELLOW
    return px


def page():
    px = blank()
    for y in range(1, 15):
        for x in range(3, 13):
            if x - 9 > y - 1:
                continue  # the folded corner is cut off
            edge = y == 14 or x in (3, 12) or (y == 1 and x <= 9) or x - 9 == y - 1
            px[y][x] = DARK if edge else WHITE
    for y in (6, 8, 10, 12):
        for x in range(5, 11):
            px[y][x] = GREY
    return px


if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures', 'ConsoleNames.bmp'), [folder(), page()])
