#!/usr/bin/env python3
"""Draws the strip of button pictures (bitmap 159, ButtonImages.bmp beside this script):
31 pictures of 16 x 16 pixels side by side, 24-bit, magenta (the mask colour) where a
picture is transparent. Run it again after changing a picture; the bitmap is checked in.

Pictures by index: 0 OK, 1 Cancel, 2 Apply, 3 Update / Reset, 4 Add, 5 Activate,
6 Properties, 7 Remove, 8 Up, 9 Down, 10 Browse, 11 Menu, 12 Separator, 13 New, 14 Open,
15 Close window, 16 Window list, 17 Edit, 18 Import, 19 Save / Export, 20 Find,
21 Find next, 22 Find previous, 23 Find all, 24 Replace, 25 Stop, 26 Replace all,
27 Font, 28 Printer, 29 Rename, 30 Information."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

SIZE = 16
MAGENTA = (255, 0, 255)
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
GREY, LIGHT, DARK = (128, 128, 128), (212, 212, 212), (64, 64, 64)
GREEN, DKGREEN = (36, 168, 52), (16, 100, 28)
RED, DKRED = (214, 48, 40), (140, 20, 16)
BLUE, NAVY, SKY = (52, 110, 210), (22, 52, 130), (190, 215, 250)
GOLD, BROWN = (246, 196, 62), (160, 112, 24)
ORANGE = (240, 140, 30)

GLYPHS = {  # 5 x 7 letters
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    '?': [".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
}


class Picture:
    def __init__(self):
        self.px = [[MAGENTA] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, fill, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_edge = x in (x0, x1) or y in (y0, y1)
                self.put(x, y, edge if edge and on_edge else fill)

    def stroke(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            x = round(x0 + (x1 - x0) * k / steps)
            y = round(y0 + (y1 - y0) * k / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, c)

    def disc(self, cx, cy, r, c, fill=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x - cx, y - cy)
                if fill and d < r - 0.6:
                    self.put(x, y, fill)
                elif abs(d - r) < 0.6:
                    self.put(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c):
        for k in range(64):
            a = math.radians(a0 + (a1 - a0) * k / 63)
            self.put(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), c)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts
        for y in range(SIZE):
            for x in range(SIZE):
                d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
                d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
                d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.put(x, y, c)

    def letter(self, ch, x0, y0, c, scale=1):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == '#':
                    self.box(x0 + col * scale, y0 + row * scale, x0 + col * scale + scale - 1,
                             y0 + row * scale + scale - 1, c)


# --- shared parts

def sheet(p, x=3, y=1, w=9, h=13):
    p.box(x, y, x + w, y + h, WHITE, GREY)
    for r in range(y + 3, y + h - 1, 2):
        p.stroke(x + 2, r, x + w - 2, r, LIGHT)


def window(p, x=1, y=2, w=13, h=11, title=BLUE):
    p.box(x, y, x + w, y + h, WHITE, NAVY)
    p.box(x, y, x + w, y + 2, title)


def lens(p, cx=6, cy=6, handle=7):
    p.disc(cx, cy, 4, NAVY, SKY)
    p.stroke(cx + 3, cy + 3, cx + handle, cy + handle, DARK, 2)


def tick(p, c=GREEN, dark=DKGREEN):
    p.stroke(2, 8, 5, 11, dark, 2)
    p.stroke(5, 11, 12, 3, c, 2)


def cross(p, c=RED):
    p.stroke(3, 3, 11, 11, c, 2)
    p.stroke(11, 3, 3, 11, c, 2)


def arrow_up(p, x, y, c):
    p.triangle(((x, y), (x - 4, y + 4), (x + 4, y + 4)), c)
    p.box(x - 1, y + 4, x + 1, y + 8, c)


def arrow_down(p, x, y, c):
    p.triangle(((x, y + 8), (x - 4, y + 4), (x + 4, y + 4)), c)
    p.box(x - 1, y, x + 1, y + 4, c)


def arrow_right(p, x, y, c):
    p.triangle(((x + 8, y), (x + 4, y - 4), (x + 4, y + 4)), c)
    p.box(x, y - 1, x + 4, y + 1, c)


def floppy(p):
    p.box(1, 1, 14, 14, BLUE, NAVY)
    p.box(4, 2, 11, 6, WHITE, GREY)
    p.box(4, 10, 11, 14, LIGHT, GREY)
    p.box(9, 11, 10, 13, NAVY)


def folder(p, open_=False):
    p.box(1, 3, 6, 4, GOLD, BROWN)
    p.box(1, 4, 14, 13, GOLD, BROWN)
    if open_:
        p.triangle(((3, 7), (15, 7), (13, 13)), (252, 222, 120))


# --- the pictures, in strip order

def ok():
    p = Picture(); tick(p); return p


def cancel():
    p = Picture(); cross(p); return p


def apply_():
    p = Picture(); sheet(p, 1, 1, 9, 12); tick(p); return p


def update():
    p = Picture()
    p.arc(7.5, 7.5, 5.5, 30, 300, GREEN)
    p.arc(7.5, 7.5, 4.5, 30, 300, DKGREEN)
    p.triangle(((13, 2), (13, 8), (8, 5)), GREEN)
    return p


def add():
    p = Picture(); p.box(6, 2, 9, 13, GREEN, DKGREEN); p.box(2, 6, 13, 9, GREEN, DKGREEN); p.box(7, 3, 8, 12, GREEN)
    return p


def activate():
    p = Picture(); window(p, 1, 1, 11, 9); arrow_right(p, 6, 12, GREEN); return p


def properties():
    p = Picture(); sheet(p, 2, 1, 11, 13)
    for r in (4, 7, 10):
        p.box(4, r, 5, r + 1, BLUE)
    return p


def remove():
    p = Picture(); p.box(2, 6, 13, 9, RED, DKRED); return p


def up():
    p = Picture(); arrow_up(p, 7, 3, BLUE); return p


def down():
    p = Picture(); arrow_down(p, 7, 3, BLUE); return p


def browse():
    p = Picture(); folder(p, True); return p


def menu():
    p = Picture(); p.triangle(((5, 3), (5, 12), (11, 7)), DARK); return p


def separator():
    # A dividing line between two rows of a list.
    p = Picture(); p.box(2, 1, 13, 4, WHITE, GREY); p.box(2, 11, 13, 14, WHITE, GREY)
    p.box(1, 7, 14, 8, DARK); return p


def new():
    p = Picture(); sheet(p); p.disc(12, 3, 2.5, GOLD, GOLD); return p


def open_():
    p = Picture(); folder(p); return p


def close_window():
    p = Picture(); window(p, 1, 1, 12, 10); cross_small(p); return p


def cross_small(p):
    p.stroke(9, 9, 14, 14, RED, 2)
    p.stroke(14, 9, 9, 14, RED, 2)


def window_list():
    p = Picture(); window(p, 4, 1, 11, 8, NAVY); window(p, 1, 6, 11, 9); return p


def edit():
    p = Picture(); sheet(p, 1, 1, 10, 13); p.stroke(13, 3, 6, 10, ORANGE, 2); p.put(5, 12, DARK); return p


def import_():
    p = Picture(); folder(p); arrow_down(p, 8, 0, GREEN); return p


def save():
    p = Picture(); floppy(p); return p


def find():
    p = Picture(); lens(p); return p


def find_next():
    p = Picture(); lens(p, 5, 5, 5); arrow_down(p, 12, 6, GREEN); return p


def find_previous():
    p = Picture(); lens(p, 5, 9, 5); arrow_up(p, 12, 1, GREEN); return p


def find_all():
    p = Picture(); sheet(p, 0, 0, 9, 12); lens(p, 9, 9); return p


def replace():
    p = Picture(); p.letter('A', 0, 0, NAVY); p.letter('B', 9, 8, RED); p.stroke(5, 10, 8, 13, DARK); return p


def stop():
    p = Picture(); p.disc(7.5, 7.5, 6.5, DKRED, RED); p.box(4, 6, 11, 9, WHITE); return p


def replace_all():
    p = Picture(); p.letter('A', 0, 0, NAVY); p.letter('B', 6, 4, RED); p.letter('B', 10, 8, RED); return p


def font():
    p = Picture(); p.letter('A', 3, 1, BLACK, 2); return p


def printer():
    p = Picture()
    p.box(4, 1, 11, 6, WHITE, GREY)
    p.box(1, 6, 14, 12, LIGHT, DARK)
    p.box(4, 10, 11, 14, WHITE, GREY)
    p.put(12, 8, GREEN)
    return p


def rename():
    p = Picture(); p.box(1, 4, 14, 11, WHITE, GREY); p.stroke(4, 6, 4, 9, BLACK); p.stroke(6, 6, 10, 6, BLUE)
    p.stroke(6, 9, 12, 9, BLUE); return p


def information():
    p = Picture(); p.disc(7.5, 7.5, 7, NAVY, BLUE); p.letter('i', 5, 4, WHITE); return p


PICTURES = [ok, cancel, apply_, update, add, activate, properties, remove, up, down, browse, menu, separator,
            new, open_, close_window, window_list, edit, import_, save, find, find_next, find_previous,
            find_all, replace, stop, replace_all, font, printer, rename, information]


if __name__ == '__main__':
    assert len(PICTURES) == 31
    write_bmp_strip(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ButtonImages.bmp'),
                [make() for make in PICTURES])
