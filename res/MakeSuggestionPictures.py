#!/usr/bin/env python3
"""Draws the two pictures of the text view's suggestion list (bitmap 280): 0 a keyword (a blue
key word block), 1 a code template (a page with a bracket), 16x16 each, magenta (FF00FF)
being transparent. Writes pictures/Suggestions.bmp."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
BLUE = (32, 80, 176)
LIGHT = (200, 216, 248)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)
ORANGE = (224, 128, 32)


def blank():
    return [[MAGENTA] * 16 for _ in range(16)]


def keyword():
    px = blank()
    for y in range(3, 13):
        for x in range(1, 15):
            edge = y in (3, 12) or x in (1, 14)
            px[y][x] = BLUE if edge else LIGHT
    # three bars of text inside the block
    for y, (a, b) in ((6, (3, 12)), (8, (3, 10)), (10, (3, 8))):
        for x in range(a, b):
            px[y][x] = BLUE
    return px


def template():
    px = blank()
    for y in range(1, 15):
        for x in range(3, 13):
            edge = y in (1, 14) or x in (3, 12)
            px[y][x] = DARK if edge else WHITE
    # a brace on the page
    for y in range(4, 12):
        px[y][7] = ORANGE
    for x in (8, 9):
        px[4][x] = px[11][x] = ORANGE
    px[7][6] = px[8][6] = ORANGE
    return px


if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures', 'Suggestions.bmp'), [keyword(), template()])
