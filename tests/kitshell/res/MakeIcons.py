#!/usr/bin/env python3
"""Draws the test shell's toolbar pictures: 16x16 images side by side on magenta (the mask
colour), written as 24-bit BMP strips beside this script. Run it again after a change."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
FONT = {  # 5x7 glyphs, one string per row
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    '?': [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}


class Icon:
    def __init__(self):
        self.px = [[MAGENTA] * 16 for _ in range(16)]

    def dot(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, border=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.dot(x, y, border if (border and edge) else fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(16):
            for x in range(16):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if fill and d < r - 0.5:
                    self.dot(x, y, fill)
                elif abs(d - r) < 0.6:
                    self.dot(x, y, c)

    def glyph(self, ch, x0, y0, c, scale=2):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '#':
                    for dy in range(scale):
                        for dx in range(scale):
                            self.dot(x0 + col * scale + dx, y0 + row * scale + dy, c)


BLACK, WHITE, GRAY = (0, 0, 0), (255, 255, 255), (128, 128, 128)
BLUE, NAVY, YELLOW, GREEN, RED = (40, 90, 200), (20, 40, 120), (240, 200, 40), (40, 160, 60), (200, 40, 40)


def page(i, x=3, y=1):
    i.rect(x, y, x + 9, y + 13, WHITE, GRAY)
    for r in range(y + 3, y + 12, 2):
        i.line(x + 2, r, x + 7, r, (170, 170, 170))


def new():
    i = Icon(); page(i); i.circle(12, 4, 2.5, YELLOW, YELLOW); return i


def open_():
    i = Icon(); i.rect(1, 4, 14, 13, YELLOW, (150, 110, 20)); i.rect(1, 3, 6, 4, YELLOW, (150, 110, 20)); return i


def save():
    i = Icon(); i.rect(1, 1, 14, 14, BLUE, NAVY); i.rect(4, 2, 11, 6, WHITE, GRAY); i.rect(4, 10, 11, 14, GRAY); return i


def save_as():
    i = save(); i.line(9, 13, 15, 7, RED); i.line(10, 13, 15, 8, RED); return i


def cut():
    i = Icon(); i.line(4, 1, 10, 10, GRAY); i.line(11, 1, 5, 10, GRAY)
    i.circle(4, 12, 2.2, BLACK); i.circle(11, 12, 2.2, BLACK); return i


def copy():
    i = Icon(); page(i, 1, 1); page(i, 5, 2); return i


def paste():
    i = Icon(); i.rect(2, 2, 12, 14, (190, 140, 60), (120, 80, 20)); i.rect(5, 1, 9, 3, GRAY, BLACK); page(i, 6, 5); return i


def undo():
    i = Icon()
    for k in range(2):
        i.line(3, 8 + k, 7, 4 + k, NAVY); i.line(3, 8 + k, 7, 12 + k, NAVY)
    for x in range(3, 13):
        i.dot(x, 8, NAVY); i.dot(x, 9, NAVY)
    i.line(12, 8, 13, 12, NAVY); return i


def bookmark():
    i = Icon(); i.line(3, 1, 3, 14, BLACK); i.rect(4, 2, 12, 7, RED); return i


def combo_slot():
    i = Icon(); i.rect(1, 4, 14, 11, WHITE, GRAY); return i


def find_next():
    i = Icon(); i.circle(6, 6, 4, NAVY, (200, 230, 255)); i.line(9, 9, 14, 14, BLACK); i.line(10, 9, 14, 13, BLACK); return i


def letter(ch, c=BLACK):
    i = Icon(); i.glyph(ch, 3, 1, c); return i


def wrap():
    i = Icon(); i.line(1, 3, 13, 3, BLACK); i.line(13, 3, 13, 9, BLACK); i.line(13, 9, 5, 9, BLACK)
    i.line(5, 9, 8, 6, BLACK); i.line(5, 9, 8, 12, BLACK); i.line(1, 13, 9, 13, BLACK); return i


def star():
    i = Icon(); i.line(8, 1, 3, 14, YELLOW); i.line(8, 1, 13, 14, YELLOW); i.line(1, 6, 15, 6, YELLOW)
    i.line(1, 6, 13, 14, YELLOW); i.line(15, 6, 3, 14, YELLOW); return i


def ball():
    i = Icon(); i.circle(7.5, 7.5, 6, GREEN, (120, 220, 120)); return i


def doclist():
    i = Icon(); page(i, 2, 1); i.rect(9, 8, 15, 15, WHITE, BLUE); return i


def exit_():
    i = Icon(); i.rect(2, 1, 9, 14, (160, 100, 40), (90, 50, 10)); i.dot(7, 8, YELLOW)
    i.line(10, 8, 15, 8, RED); i.line(13, 6, 15, 8, RED); i.line(13, 10, 15, 8, RED); return i


def about():
    i = Icon(); i.circle(7.5, 7.5, 7, NAVY, BLUE); i.glyph('?', 5, 3, WHITE, 1); return i


def close():
    i = Icon(); i.line(3, 3, 12, 12, RED); i.line(4, 3, 12, 11, RED); i.line(12, 3, 3, 12, RED); i.line(11, 3, 3, 11, RED); return i


def window():
    i = Icon(); i.rect(1, 2, 14, 13, WHITE, NAVY); i.rect(1, 2, 14, 4, BLUE); return i


def write_strip(name, icons):
    write_bmp_strip(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), icons)


write_strip('Standard.bmp', [new(), open_(), save(), cut(), copy(), paste(), undo(), bookmark()])
write_strip('Search.bmp', [combo_slot(), find_next()])
write_strip('Format.bmp', [letter('B'), letter('I', NAVY), wrap(), combo_slot()])
write_strip('Extras.bmp', [star(), ball(), doclist()])
write_strip('MenuIcons.bmp', [exit_(), about(), save_as(), close(), window()])
