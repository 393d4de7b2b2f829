#!/usr/bin/env python3
"""Draws the icons of the files registered with the shell: a text document (129), a project
(243) and a find-results file (244), each at 32 and 16 pixels: a white page with a folded
corner and blue text lines, the project with a folder tab, the results with a magnifier."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_icon  # noqa: E402

CLEAR = (0, 0, 0, 0)
EDGE = (70, 70, 90, 255)
PAPER = (255, 255, 255, 255)
LINE = (60, 110, 200, 255)
FOLD = (200, 200, 215, 255)
TAB = (230, 180, 60, 255)
LENS = (40, 40, 40, 255)
GLASS = (170, 220, 250, 255)


def page(size):
    px = [[CLEAR] * size for _ in range(size)]
    s = size / 32.0
    left, right, top, bottom = int(5 * s), int(26 * s), int(2 * s), int(29 * s)
    fold = max(2, int(6 * s))
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            corner = x > right - fold and y < top + fold
            if corner and (x - (right - fold)) > (y - top):
                continue
            border = x in (left, right) or y in (top, bottom) or (corner and x - (right - fold) == y - top)
            px[y][x] = EDGE if border else (FOLD if corner else PAPER)
    step = max(2, int(4 * s))
    for y in range(top + fold + step // 2, bottom - 1, step):
        for x in range(left + 2, right - 2):
            px[y][x] = LINE
    return px


def document(size):
    return page(size)


def project(size):
    px = page(size)
    s = size / 32.0
    for y in range(int(18 * s), size - 1):
        for x in range(0, int(16 * s)):
            px[y][x] = EDGE if y in (int(18 * s), size - 2) or x in (0, int(16 * s) - 1) else TAB
    return px


def results(size):
    px = page(size)
    s = size / 32.0
    cx, cy, r = int(12 * s), int(18 * s), max(3, int(7 * s))
    for y in range(size):
        for x in range(size):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1.5:
                px[y][x] = GLASS
            elif d <= r:
                px[y][x] = LENS
    for i in range(max(3, int(8 * s))):
        x, y = cx + r - 1 + i, cy + r - 1 + i
        for dx in (0, 1):
            if 0 <= x + dx < size and 0 <= y < size:
                px[y][x + dx] = LENS
    return px


if __name__ == '__main__':
    for name, draw in (('AssocDocument', document), ('AssocProject', project), ('AssocResults', results)):
        write_icon(os.path.join(HERE, 'pictures', name + '.ico'), [draw(32), draw(16)])
