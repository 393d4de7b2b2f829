#!/usr/bin/env python3
"""Draws the program icon (res/Quilvern.ico): a white page with a folded corner, blue text
lines and a dark quill across it, at 16, 32 and 48 pixels, 32-bit with alpha. Run it again
after changing the drawing; the output is committed."""
import math, os, sys

def draw(size):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0
    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            px[y][x] = c
    # the page
    left, top, right, bottom = int(5 * s), int(2 * s), int(25 * s), int(29 * s)
    fold = int(6 * s)
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x > right - fold and y < top + fold and (x - (right - fold)) > (y - top):
                continue
            edge = x in (left, right) or y in (top, bottom) or (x - (right - fold)) == (y - top)
            put(x, y, (90, 90, 90, 255) if edge else (255, 255, 255, 255))
    # the fold
    for y in range(top, top + fold + 1):
        for x in range(right - fold, right - fold + (y - top) + 1):
            put(x, y, (200, 200, 200, 255))
    # text lines
    for i, yy in enumerate(range(int(10 * s), int(26 * s), max(2, int(4 * s)))):
        length = [14, 10, 13, 8][i % 4]
        for x in range(left + max(2, int(3 * s)), min(right - 1, left + int((3 + length) * s))):
            put(x, yy, (40, 90, 200, 255))
    # the quill, a thick diagonal from lower left to upper right
    for t in range(0, 1000):
        f = t / 1000.0
        x = (12 + f * 18) * s
        y = (27 - f * 24) * s
        width = (0.6 + 2.2 * f) * s
        for dx in range(-3, 4):
            for dy in range(-3, 4):
                if math.hypot(dx, dy) <= width:
                    put(int(x + dx), int(y + dy), (120, 40, 20, 255) if f > 0.15 else (20, 20, 20, 255))
    return px

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_files import write_icon  # noqa: E402

write_icon(sys.argv[1] if len(sys.argv) > 1 else 'res/Quilvern.ico', [draw(s) for s in (16, 32, 48)])
