#!/usr/bin/env python3
"""Draws the pictures of the main frame's commands and its tray icons.

Reads the toolbar resources of MainToolbars.rc (their command lists and the bitmap each one
names), resolves the command names through the program's resource headers, and writes one
24-bit BMP strip per toolbar into pictures/: a 16x16 picture per command (separators have
none), magenta (FF00FF) being transparent. It also writes the fourteen tray icons
(Tray01.ico to Tray14.ico), the program's page in other colours. Every picture is drawn
here from simple shapes; run the script again after changing a toolbar's list.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip, write_icon  # noqa: E402
MAGENTA = (255, 0, 255)

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
GRAY, LIGHT, DARK = (128, 128, 128), (200, 200, 200), (64, 64, 64)
BLUE, NAVY, SKY = (40, 100, 210), (20, 40, 120), (150, 190, 240)
YELLOW, GOLD, BROWN = (245, 205, 60), (200, 150, 30), (150, 100, 30)
GREEN, DGREEN, RED, DRED = (50, 170, 70), (20, 110, 40), (215, 45, 45), (140, 20, 20)
ORANGE, PURPLE, TEAL = (240, 140, 30), (130, 60, 170), (30, 150, 150)

# 3x5 glyphs for small labels.
FONT = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['###', '#..', '#..', '#..', '###'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['###', '#..', '#.#', '#.#', '###'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'],
    'I': ['###', '.#.', '.#.', '.#.', '###'], 'K': ['#.#', '#.#', '##.', '#.#', '#.#'],
    'L': ['#..', '#..', '#..', '#..', '###'], 'M': ['#.#', '###', '###', '#.#', '#.#'],
    'N': ['##.', '#.#', '#.#', '#.#', '#.#'], 'O': ['###', '#.#', '#.#', '#.#', '###'],
    'P': ['##.', '#.#', '##.', '#..', '#..'], 'R': ['##.', '#.#', '##.', '#.#', '#.#'],
    'S': ['###', '#..', '###', '..#', '###'], 'T': ['###', '.#.', '.#.', '.#.', '.#.'],
    'U': ['#.#', '#.#', '#.#', '#.#', '###'], 'V': ['#.#', '#.#', '#.#', '#.#', '.#.'],
    'W': ['#.#', '#.#', '###', '###', '#.#'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    'a': ['...', '##.', '.##', '#.#', '###'], 'b': ['#..', '#..', '##.', '#.#', '##.'],
    'c': ['...', '...', '###', '#..', '###'], 'x': ['...', '#.#', '.#.', '.#.', '#.#'],
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'], '3': ['##.', '..#', '.#.', '..#', '##.'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '9': ['###', '#.#', '###', '..#', '###'], '?': ['##.', '..#', '.#.', '...', '.#.'],
    '/': ['..#', '..#', '.#.', '#..', '#..'], '#': ['#.#', '###', '#.#', '###', '#.#'],
    '{': ['.##', '.#.', '#..', '.#.', '.##'], '}': ['##.', '.#.', '..#', '.#.', '##.'],
    '<': ['..#', '.#.', '#..', '.#.', '..#'], '>': ['#..', '.#.', '..#', '.#.', '#..'],
    '.': ['...', '...', '...', '...', '.#.'], ' ': ['...', '...', '...', '...', '...'],
    '-': ['...', '...', '###', '...', '...'], '+': ['...', '.#.', '###', '.#.', '...'],
}


class Pic:
    def __init__(self):
        self.px = [[MAGENTA] * 16 for _ in range(16)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = c
        return self

    def rect(self, x0, y0, x1, y1, fill, border=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.dot(x, y, border if border and edge else fill)
        return self

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(int(math.ceil(max(abs(x1 - x0), abs(y1 - y0)))), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for w in range(width):
                self.dot(x + (w if abs(y1 - y0) >= abs(x1 - x0) else 0),
                         y + (w if abs(y1 - y0) < abs(x1 - x0) else 0), c)
        return self

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - cx, y - cy)
                if fill is not None and d < r - 0.5:
                    self.dot(x, y, fill)
                elif abs(d - r) < 0.55:
                    self.dot(x, y, c)
        return self

    def text(self, s, x0, y0, c):
        for i, ch in enumerate(s):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == '#':
                        self.dot(x0 + i * 4 + col, y0 + row, c)
        return self


# --- shapes

def page(p=None, x=2, y=1, w=10, h=14, lines=True, colour=WHITE):
    p = p or Pic()
    x1, y1 = x + w - 1, y + h - 1
    p.rect(x, y, x1, y1, colour, GRAY)
    # folded corner
    for i in range(4):
        for j in range(4 - i):
            p.dot(x1 - j, y + i, MAGENTA)
    p.line(x1 - 3, y, x1 - 3, y + 3, GRAY)
    p.line(x1 - 3, y + 3, x1, y + 3, GRAY)
    p.line(x1 - 3, y, x1, y + 3, GRAY)
    if lines:
        for r in range(y + 5, y1 - 1, 2):
            p.line(x + 2, r, x1 - 2, r, SKY)
    return p


def folder(p=None, colour=YELLOW, border=BROWN, y=4):
    p = p or Pic()
    p.rect(1, y - 1, 6, y, colour, border)
    p.rect(1, y, 14, y + 9, colour, border)
    p.line(2, y + 2, 13, y + 2, WHITE)
    return p


def disk(p=None, colour=BLUE):
    p = p or Pic()
    p.rect(1, 1, 14, 14, colour, NAVY)
    p.rect(4, 1, 11, 5, WHITE, GRAY)
    p.rect(9, 2, 10, 4, DARK)
    p.rect(3, 9, 12, 14, LIGHT, GRAY)
    return p


def printer(p=None):
    p = p or Pic()
    p.rect(4, 1, 11, 6, WHITE, GRAY)
    p.rect(1, 6, 14, 11, LIGHT, DARK)
    p.rect(4, 10, 11, 14, WHITE, GRAY)
    p.dot(12, 8, GREEN)
    return p


def arrow(p, x0, y0, x1, y1, c, head=3):
    """A line with a filled head at (x1, y1)."""
    p.line(x0, y0, x1, y1, c)
    length = math.hypot(x1 - x0, y1 - y0) or 1
    dx, dy = (x1 - x0) / length, (y1 - y0) / length
    for t in range(head + 1):
        half = (head - t) * 0.9
        bx, by = x1 - dx * t, y1 - dy * t
        steps = int(half * 2) + 1
        for k in range(steps + 1):
            off = -half + k * (2 * half / steps if steps else 0)
            p.dot(bx - dy * off, by + dx * off, c)
    return p


def curved(p, clockwise, c):
    """Undo (head at the left) or redo (head at the right): an arc over the top."""
    cx, cy, r = 7.5, 10, 5
    pts = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in range(0, 181, 8)]
    if clockwise:
        pts.reverse()  # from the left over the top to the right
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        p.line(x0, y0, x1, y1, c, 2)
    ex, ey = pts[-1]
    arrow(p, ex, ey - 3, ex, ey + 3, c, 3)
    return p


def cross(p, x, y, c=RED, s=4):
    p.line(x, y, x + s, y + s, c, 2)
    p.line(x + s, y, x, y + s, c, 2)
    return p


def scissors(p=None):
    p = p or Pic()
    p.line(4, 1, 10, 9, DARK)
    p.line(11, 1, 5, 9, DARK)
    p.circle(4, 12, 2.3, NAVY)
    p.circle(11, 12, 2.3, NAVY)
    return p


def two_pages(p=None):
    p = p or Pic()
    page(p, 1, 1, 9, 11)
    page(p, 6, 4, 9, 11)
    return p


def clipboard(p=None):
    p = p or Pic()
    p.rect(2, 2, 12, 14, GOLD, BROWN)
    p.rect(5, 1, 9, 3, LIGHT, DARK)
    page(p, 6, 6, 9, 9, lines=True)
    return p


def magnifier(p=None, x=6, y=6):
    p = p or Pic()
    p.circle(x, y, 4, NAVY, SKY)
    p.line(x + 3, y + 3, x + 8, y + 8, BROWN, 2)
    return p


def bookmark(p=None, c=BLUE, x=3, y=3):
    p = p or Pic()
    p.rect(x, y, x + 9, y + 9, c, NAVY)
    p.rect(x + 2, y + 2, x + 7, y + 7, SKY)
    return p


def window(p=None, x0=1, y0=2, x1=14, y1=13, title=BLUE):
    p = p or Pic()
    p.rect(x0, y0, x1, y1, WHITE, NAVY)
    p.rect(x0, y0, x1, y0 + 2, title)
    return p


def gear(p=None, c=GRAY):
    p = p or Pic()
    for i in range(8):
        a = i * math.pi / 4
        x, y = 7.5 + 6 * math.cos(a), 7.5 + 6 * math.sin(a)
        p.rect(int(round(x - 1)), int(round(y - 1)), int(round(x + 1)), int(round(y + 1)), DARK)
    p.circle(7.5, 7.5, 5, DARK, c)
    p.circle(7.5, 7.5, 2, DARK, WHITE)
    return p


def globe(p=None):
    p = p or Pic()
    p.circle(7.5, 7.5, 6.5, NAVY, SKY)
    p.line(1, 7.5, 14, 7.5, NAVY)
    p.line(7.5, 1, 7.5, 14, NAVY)
    p.circle(7.5, 7.5, 3.2, NAVY)
    for x, y in ((4, 4), (5, 5), (10, 10), (11, 9)):
        p.dot(x, y, GREEN)
    return p


def text_lines(p, x0, y0, x1, rows, c=DARK, step=2):
    for i in range(rows):
        p.line(x0, y0 + i * step, x1, y0 + i * step, c)
    return p


def badge(p, kind):
    """A small mark in the lower right corner."""
    if kind == 'new':
        p.circle(12, 4, 2.5, GOLD, YELLOW)
    elif kind == 'close':
        cross(p, 10, 10, RED, 4)
    elif kind == 'plus':
        p.rect(11, 9, 13, 15, GREEN)
        p.rect(9, 11, 15, 13, GREEN)
    elif kind == 'star':
        for a in range(5):
            ang = math.radians(-90 + a * 72)
            p.line(12, 11, 12 + 3.5 * math.cos(ang), 11 + 3.5 * math.sin(ang), GOLD, 1)
        p.dot(12, 11, YELLOW)
    elif kind == 'web':
        p.circle(12, 12, 3.5, NAVY, SKY)
        p.line(8.5, 12, 15.5, 12, NAVY)
    elif kind == 'hex':
        p.rect(7, 9, 15, 15, WHITE, NAVY).text('x', 8, 10, NAVY).text('1', 11, 10, NAVY)
    elif kind == 'text':
        p.rect(7, 9, 15, 15, WHITE, NAVY)
        text_lines(p, 9, 11, 13, 2, NAVY)
    elif kind == 'refresh':
        curved(p, True, GREEN)
    return p


# --- the pictures, by command id

def p_new():
    return badge(page(), 'new')


def p_open():
    return folder()


def p_open_url():
    return badge(folder(), 'web')


def p_close():
    return badge(page(), 'close')


def p_close_all():
    p = page(x=1, y=0, w=9, h=12)
    page(p, 4, 3, 9, 12)
    return badge(p, 'close')


def p_close_others():
    p = page(x=1, y=0, w=9, h=12)
    page(p, 4, 3, 9, 12, colour=SKY)
    return badge(p, 'close')


def p_save():
    return disk()


def p_save_as():
    p = disk()
    p.line(9, 14, 15, 8, RED, 2)
    return p


def p_save_all():
    p = Pic()
    p.rect(0, 0, 10, 10, BLUE, NAVY).rect(2, 0, 7, 3, WHITE, GRAY)
    p.rect(5, 5, 15, 15, BLUE, NAVY).rect(7, 5, 12, 8, WHITE, GRAY).rect(7, 11, 13, 15, LIGHT, GRAY)
    return p


def p_save_ftp():
    return badge(disk(), 'web')


def p_print():
    return printer()


def p_print_preview():
    p = page()
    return magnifier(p, 9, 9)


def p_preview_step(direction, to_end):
    """A page with an arrow to the next (1) or previous (-1) page, to the end with a bar."""
    p = page(x=1, w=9, h=12, y=2)
    x0, x1 = (8, 14) if direction > 0 else (14, 8)
    arrow(p, x0, 8, x1, 8, BLUE, 3)
    if to_end:
        bar = 15 if direction > 0 else 7
        p.line(bar, 4, bar, 12, NAVY)
    return p


def p_preview_page_list():
    p = Pic()
    p.rect(1, 4, 14, 11, WHITE, GRAY)
    p.text('1', 3, 5, DARK)
    return p


def p_preview_zoom(zoom_in):
    p = magnifier(Pic(), 6, 6)
    p.line(4, 6, 8, 6, NAVY)
    if zoom_in:
        p.line(6, 4, 6, 8, NAVY)
    return p


def p_preview_close():
    p = page(lines=True)
    return cross(p, 8, 8, RED, 6)


def p_page_setup():
    p = page(lines=False)
    p.rect(4, 5, 9, 12, SKY, BLUE)
    return p


def p_print_setup():
    p = printer()
    p.circle(12, 12, 2.5, DARK, GRAY)
    return p


def p_cut():
    return scissors()


def p_copy():
    return two_pages()


def p_paste():
    return clipboard()


def p_column_mode():
    p = page(lines=False)
    p.rect(5, 4, 8, 12, SKY, BLUE)
    text_lines(p, 4, 5, 9, 4, NAVY)
    return p


def p_indent(increase):
    p = Pic()
    text_lines(p, 2, 2, 13, 1, DARK)
    for r in (5, 8, 11):
        p.line(7, r, 14, r, DARK)
    text_lines(p, 2, 14, 13, 1, DARK)
    if increase:
        arrow(p, 1, 8, 5, 8, BLUE, 2)
    else:
        arrow(p, 5, 8, 1, 8, BLUE, 2)
    return p


def p_undo():
    return curved(Pic(), False, BLUE)


def p_redo():
    return curved(Pic(), True, BLUE)


def p_bookmark_toggle():
    return bookmark()


def p_bookmark_next():
    p = bookmark(x=1, y=1)
    return arrow(p, 9, 13, 15, 13, GREEN)


def p_bookmark_prev():
    p = bookmark(x=4, y=1)
    return arrow(p, 7, 13, 1, 13, GREEN)


def p_bookmark_clear():
    return cross(bookmark(x=1, y=1), 10, 10)


def p_find():
    return magnifier()


def p_find_in_files():
    p = folder()
    return magnifier(p, 10, 7)


def p_options():
    return gear()


def p_find_box():
    p = Pic()
    p.rect(0, 3, 15, 12, WHITE, GRAY)
    p.line(2, 5, 2, 10, BLACK)
    return p.text('abc', 4, 6, NAVY)


def p_find_box_next():
    p = magnifier(x=5, y=6)
    return arrow(p, 9, 13, 15, 13, GREEN)


def p_address_box():
    p = Pic()
    p.rect(0, 3, 15, 12, WHITE, GRAY)
    return p.text('C', 2, 6, NAVY).text('/', 6, 6, GRAY).text('.', 9, 6, GRAY)


def p_address_go():
    p = Pic()
    arrow(p, 2, 8, 13, 8, GREEN, 4)
    p.line(2, 7, 12, 7, GREEN)
    p.line(2, 9, 12, 9, GREEN)
    return p


def p_address_go_hex():
    return badge(p_address_go(), 'hex')


def p_tools_list():
    p = Pic()
    p.line(3, 13, 10, 6, BROWN, 2)
    p.circle(11, 4, 3, DARK, GRAY)
    p.rect(10, 0, 12, 3, MAGENTA)
    return p


def p_templates_list():
    p = page()
    return p.rect(3, 6, 11, 12, WHITE).text('{', 3, 7, PURPLE).text('}', 8, 7, PURPLE)


def p_favorites_list():
    p = Pic()
    for a in range(5):
        ang = math.radians(-90 + a * 72)
        p.line(7.5, 8, 7.5 + 7 * math.cos(ang), 8 + 7 * math.sin(ang), GOLD, 2)
    p.circle(7.5, 8, 2.5, GOLD, YELLOW)
    return p


def p_new_binary():
    return badge(badge(page(), 'new'), 'hex')


def p_open_hex():
    return badge(folder(), 'hex')


def p_reload():
    p = page(lines=False)
    return curved(p, True, GREEN)


def p_switch_hex():
    return badge(page(), 'hex')


def p_switch_text():
    p = page(lines=False)
    p.text('x', 3, 5, NAVY).text('1', 6, 5, NAVY)
    return badge(p, 'text')


def project(p=None):
    p = p or Pic()
    p.rect(1, 2, 14, 13, SKY, NAVY)
    p.rect(3, 4, 6, 6, YELLOW, BROWN)
    p.rect(3, 8, 6, 10, WHITE, GRAY)
    p.line(8, 5, 12, 5, NAVY)
    p.line(8, 9, 12, 9, NAVY)
    return p


def p_project_new():
    return badge(project(), 'new')


def p_project_open():
    p = folder()
    p.rect(8, 6, 13, 11, SKY, NAVY)
    return p


def p_project_save_all():
    p = project()
    p.rect(8, 8, 15, 15, BLUE, NAVY).rect(10, 8, 13, 10, WHITE)
    return p


def p_project_close_all():
    return badge(project(), 'close')


def envelope(p=None):
    p = p or Pic()
    p.rect(1, 4, 14, 12, WHITE, GRAY)
    p.line(1, 4, 7, 9, GRAY)
    p.line(14, 4, 8, 9, GRAY)
    return p


def p_mail_text():
    p = envelope()
    text_lines(p, 4, 11, 11, 1, BLUE)
    return p


def p_mail_attach():
    p = envelope()
    p.line(12, 1, 12, 7, DARK)
    p.line(14, 1, 14, 8, DARK)
    p.line(12, 1, 14, 1, DARK)
    return p


def p_properties():
    p = page()
    return p.rect(7, 8, 15, 15, WHITE, NAVY).rect(10, 9, 11, 9, BLUE).rect(10, 11, 11, 14, BLUE)


def p_copy_path():
    p = two_pages()
    return p.text('C', 7, 7, NAVY).text('/', 11, 7, NAVY)


def p_copy_name():
    p = two_pages()
    return p.text('a', 7, 7, NAVY).text('.', 10, 7, NAVY)


def p_open_in_browser():
    p = folder()
    return arrow(p, 8, 15, 13, 10, GREEN)


def p_exit():
    p = Pic()
    p.rect(2, 1, 9, 14, (160, 100, 40), BROWN)
    p.dot(7, 8, YELLOW)
    return arrow(p, 9, 8, 15, 8, RED)


def p_cut_append():
    return badge(scissors(), 'plus')


def p_copy_append():
    return badge(two_pages(), 'plus')


def p_copy_all():
    p = two_pages()
    return p.rect(7, 5, 14, 14, SKY, BLUE)


def p_paste_line_ends():
    p = clipboard()
    return arrow(p, 4, 14, 15, 14, GREEN, 2)


def p_paste_next():
    p = clipboard()
    return p.text('2', 11, 10, RED)


def p_delete():
    return cross(Pic(), 3, 3, RED, 9)


def p_select_all():
    p = page(lines=False)
    return p.rect(3, 4, 10, 13, SKY, BLUE)


def p_delete_line():
    p = Pic()
    text_lines(p, 1, 3, 14, 1, DARK)
    p.line(1, 7, 14, 7, RED, 2)
    text_lines(p, 1, 12, 14, 1, DARK)
    return p


def p_delete_word(right):
    p = Pic()
    p.text('ab', 1 if right else 7, 5, DARK)
    return cross(p, 9 if right else 1, 5, RED, 5)


def p_date():
    p = Pic()
    p.rect(1, 2, 14, 14, WHITE, DARK)
    p.rect(1, 2, 14, 5, RED)
    return p.text('12', 4, 8, DARK)


def p_time():
    p = Pic().circle(7.5, 7.5, 6.5, NAVY, WHITE)
    p.line(7.5, 7.5, 7.5, 3, DARK)
    return p.line(7.5, 7.5, 11, 7.5, DARK)


def p_insert_file():
    p = page()
    return arrow(p, 15, 3, 9, 9, GREEN)


def p_html_colour():
    p = Pic()
    for i, c in enumerate((RED, GREEN, BLUE, YELLOW)):
        p.rect(1 + (i % 2) * 7, 1 + (i // 2) * 7, 7 + (i % 2) * 7, 7 + (i // 2) * 7, c, DARK)
    return p


def p_upper():
    return Pic().text('A', 2, 5, NAVY).text('B', 7, 5, NAVY).line(1, 12, 14, 12, GRAY)


def p_lower():
    return Pic().text('a', 2, 5, NAVY).text('b', 7, 5, NAVY).line(1, 12, 14, 12, GRAY)


def p_comment():
    p = Pic().text('/', 1, 2, DGREEN).text('/', 4, 2, DGREEN)
    return text_lines(p, 8, 4, 14, 1, DGREEN).line(1, 9, 14, 9, DARK).line(1, 12, 10, 12, DARK)


def p_uncomment():
    p = p_comment()
    return cross(p, 1, 1, RED, 5)


def p_tabs_to_spaces():
    p = Pic()
    arrow(p, 1, 5, 7, 5, BLUE, 2)
    p.line(7, 3, 7, 7, BLUE)
    for x in range(2, 14, 3):
        p.dot(x, 11, DARK).dot(x + 1, 11, DARK)
    return p


def p_statistics():
    p = Pic()
    for i, h in enumerate((5, 9, 7, 12)):
        p.rect(1 + i * 4, 14 - h, 3 + i * 4, 14, (BLUE, GREEN, ORANGE, RED)[i], DARK)
    return p


def columns(p=None):
    p = p or Pic()
    p.rect(5, 1, 10, 14, SKY, BLUE)
    text_lines(p, 1, 3, 14, 6, DARK)
    return p


def p_column_cut():
    return cross(columns(), 9, 9, RED, 5)


def p_column_copy():
    return badge(columns(), 'plus')


def p_column_paste():
    p = columns()
    return arrow(p, 15, 1, 10, 6, GREEN)


def p_column_delete():
    p = Pic()
    text_lines(p, 1, 3, 14, 6, DARK)
    for y in range(1, 15):
        p.dot(7, y, RED).dot(8, y, RED)
    return p


def p_column_fill():
    p = columns()
    for y in range(3, 14, 2):
        p.dot(7, y, RED).dot(8, y, RED)
    return p


def p_column_sequence():
    p = Pic()
    for i, ch in enumerate('1234'[:3]):
        p.text(ch, 2, 1 + i * 5, NAVY)
    return text_lines(p, 7, 3, 14, 3, DARK, 5)


def p_list_keywords():
    p = Pic().rect(1, 1, 14, 14, WHITE, GRAY)
    p.rect(2, 2, 13, 5, SKY)
    return text_lines(p, 3, 3, 11, 5, NAVY, 2)


def p_list_templates():
    p = Pic().rect(1, 1, 14, 14, WHITE, GRAY)
    return p.text('{', 3, 5, PURPLE).text('}', 9, 5, PURPLE)


def p_find_next():
    p = magnifier(x=5, y=5)
    return arrow(p, 9, 13, 15, 13, GREEN)


def p_find_previous():
    p = magnifier(x=9, y=5)
    return arrow(p, 7, 13, 1, 13, GREEN)


def p_goto_line():
    p = Pic()
    text_lines(p, 6, 2, 14, 7, GRAY)
    p.line(6, 8, 14, 8, BLUE, 2)
    return arrow(p, 0, 8, 5, 8, GREEN, 2)


def p_goto_last_change():
    p = Pic()
    text_lines(p, 1, 2, 14, 7, GRAY)
    p.rect(1, 7, 3, 9, ORANGE)
    return arrow(p, 14, 14, 6, 8, GREEN)


def caret_move(kind):
    p = Pic()
    text_lines(p, 2, 3, 13, 6, GRAY)
    if kind == 'home':
        p.line(1, 5, 1, 11, BLACK, 2)
        arrow(p, 12, 8, 3, 8, BLUE)
    elif kind == 'end':
        p.line(14, 5, 14, 11, BLACK, 2)
        arrow(p, 3, 8, 12, 8, BLUE)
    elif kind == 'top':
        p.line(2, 1, 13, 1, BLACK, 2)
        arrow(p, 8, 13, 8, 3, BLUE)
    else:
        p.line(2, 14, 13, 14, BLACK, 2)
        arrow(p, 8, 2, 8, 12, BLUE)
    return p


def editmark(p=None, x=2):
    p = p or Pic()
    p.rect(x, 2, x + 2, 13, ORANGE, BROWN)
    text_lines(p, x + 4, 3, 14, 6, GRAY)
    return p


def p_editmark_toggle():
    return editmark()


def p_editmark_next():
    return arrow(editmark(), 9, 14, 15, 14, GREEN)


def p_editmark_prev():
    return arrow(editmark(), 15, 14, 9, 14, GREEN)


def p_editmark_clear():
    return cross(editmark(), 9, 9, RED, 5)


def pane(mark):
    p = window(title=TEAL)
    p.rect(2, 5, 6, 12, SKY)
    if mark:
        mark(p)
    return p


def p_pane(kind):
    def draw(p):
        if kind == 'browser':
            folder(p, y=7)
        elif kind == 'ftp':
            p.rect(3, 6, 12, 12, SKY)
            p.text('F', 3, 7, NAVY).text('T', 7, 7, NAVY)
        elif kind == 'projects':
            p.rect(3, 6, 12, 12, SKY, NAVY).rect(5, 8, 7, 10, YELLOW)
        elif kind == 'favorites':
            p.circle(7.5, 9, 3, GOLD, YELLOW)
        elif kind == 'recent':
            p.circle(7.5, 9, 3.5, NAVY, WHITE).line(7.5, 9, 7.5, 7, DARK).line(7.5, 9, 9.5, 9, DARK)
        elif kind == 'find':
            magnifier(p, 6, 8)
        elif kind == 'find_files':
            p.rect(2, 7, 9, 12, YELLOW, BROWN)
            magnifier(p, 9, 8)
        elif kind == 'clipboards':
            p.rect(3, 6, 8, 12, GOLD, BROWN).rect(8, 7, 13, 13, GOLD, BROWN)
        elif kind == 'ascii':
            p.text('A', 3, 7, NAVY).text('#', 8, 7, NAVY)
        elif kind == 'templates':
            p.text('{', 3, 7, PURPLE).text('}', 8, 7, PURPLE)
        elif kind in ('results1', 'results2'):
            text_lines(p, 3, 7, 12, 3, DARK)
            p.text('1' if kind == 'results1' else '2', 10, 7, RED)
        elif kind in ('output1', 'output2'):
            p.rect(2, 5, 13, 12, DARK)
            p.text('>', 3, 7, GREEN).text('1' if kind == 'output1' else '2', 9, 7, WHITE)
        else:
            p.rect(2, 5, 13, 12, BLACK)
            p.text('>', 3, 7, WHITE).text('1' if kind == 'console1' else '2', 9, 7, YELLOW)
    p = window(title=TEAL)
    draw(p)
    return p


def p_auto_hide():
    p = window()
    p.rect(1, 5, 4, 13, SKY, NAVY)
    return arrow(p, 11, 9, 6, 9, BLUE, 2)


def p_line_numbers():
    p = Pic()
    for i, ch in enumerate('123'):
        p.text(ch, 1, 1 + i * 5, BLUE)
    p.line(5, 0, 5, 15, GRAY)
    return text_lines(p, 7, 3, 14, 3, DARK, 5)


def p_mark_line():
    p = Pic()
    text_lines(p, 1, 2, 14, 2, GRAY, 3)
    p.rect(0, 7, 15, 9, YELLOW)
    p.line(1, 8, 12, 8, DARK)
    return text_lines(p, 1, 12, 14, 2, GRAY, 3)


def p_word_wrap():
    p = Pic()
    p.line(1, 3, 12, 3, DARK)
    p.line(12, 3, 14, 5, BLUE).line(14, 5, 14, 8, BLUE).line(14, 8, 6, 8, BLUE)
    arrow(p, 9, 8, 5, 8, BLUE, 2)
    return p.line(1, 12, 10, 12, DARK)


def p_spaces():
    p = Pic()
    for x in (3, 8, 13):
        p.rect(x - 1, 7, x, 8, BLUE)
    return p.line(1, 12, 14, 12, GRAY)


def p_tabs():
    p = Pic()
    arrow(p, 1, 7, 12, 7, BLUE)
    return p.line(13, 4, 13, 10, BLUE)


def p_quick_view():
    p = page()
    p.circle(9, 10, 3.5, NAVY, WHITE)
    return p.circle(9, 10, 1.4, NAVY, BLACK)


def p_always_on_top():
    p = window(None, 1, 5, 10, 14, GRAY)
    window(p, 5, 1, 14, 10, BLUE)
    return p


def p_fav_add():
    return badge(p_favorites_list(), 'plus')


def p_fav_add_all():
    p = two_pages()
    return badge(p, 'star')


def p_fav_organize():
    p = folder()
    return badge(p, 'star')


def p_tools_configure():
    p = p_tools_list()
    return p.rect(10, 10, 15, 15, WHITE, GRAY).circle(12.5, 12.5, 1.5, DARK)


def p_compare_files():
    p = page(x=0, y=1, w=8, h=13)
    page(p, 8, 1, 8, 13)
    p.line(2, 8, 5, 8, RED)
    return p.line(10, 8, 13, 8, GREEN)


def p_compare_changes():
    p = p_compare_files()
    return p.rect(11, 11, 15, 15, BLUE, NAVY)


def p_customize():
    p = Pic()
    p.rect(1, 2, 14, 6, LIGHT, GRAY)
    for x in (3, 7, 11):
        p.rect(x, 3, x + 1, 4, BLUE)
    p.line(4, 13, 11, 8, BROWN, 2)
    return p.rect(11, 6, 13, 8, GOLD)


def p_window_new():
    return badge(window(), 'new')


def p_window_close():
    return badge(window(), 'close')


def p_cascade():
    p = window(None, 0, 0, 9, 9)
    window(p, 3, 3, 12, 12)
    return window(p, 6, 6, 15, 15)


def p_tile(horizontal):
    p = Pic()
    if horizontal:
        window(p, 1, 1, 14, 7)
        window(p, 1, 8, 14, 14)
    else:
        window(p, 0, 1, 7, 14)
        window(p, 8, 1, 15, 14)
    return p


def p_window_list():
    p = window()
    return text_lines(p, 3, 6, 12, 4, DARK)


def p_window_step(forward):
    p = window(None, 2, 2, 13, 11)
    return arrow(p, 3, 14, 13, 14, GREEN) if forward else arrow(p, 13, 14, 3, 14, GREEN)


def p_about():
    p = Pic().circle(7.5, 7.5, 7, NAVY, BLUE)
    return p.text('?', 6, 5, WHITE)


def p_home_page():
    return globe()


def p_check_updates():
    p = globe()
    return badge(p, 'new')


def p_insert_mode():
    p = Pic()
    p.rect(1, 3, 14, 12, WHITE, GRAY)
    p.text('0', 2, 5, NAVY).text('1', 6, 5, NAVY)
    return p.line(10, 4, 10, 11, BLACK, 2)


def p_copy_hex():
    return badge(two_pages(), 'hex')


def p_auto_wrap():
    p = p_word_wrap()
    return p.rect(12, 11, 14, 15, ORANGE)


def p_adjust():
    p = Pic()
    for y in (2, 5, 8, 11, 14):
        p.line(1, y, 10, y, DARK)
    return p.line(12, 0, 12, 15, RED)


# --- the commands on the docking panes' own toolbars

def p_item_rename():
    p = Pic()
    p.rect(1, 5, 14, 11, WHITE, NAVY).text('a', 3, 6, NAVY).text('b', 7, 6, NAVY)
    return p.line(12, 3, 12, 13, DARK)


def p_item_new_folder():
    return badge(folder(), 'plus')


def p_project_save():
    p = disk()
    return p.rect(8, 8, 15, 15, SKY, NAVY).rect(10, 10, 11, 11, YELLOW)


def p_project_close():
    return badge(project(), 'close')


def p_templates_new_file():
    return badge(p_templates_list(), 'new')


def p_templates_import():
    p = p_templates_list()
    return arrow(p, 15, 13, 9, 13, GREEN)


def p_templates_new_template():
    p = Pic()
    p.text('{', 1, 4, PURPLE).text('}', 6, 4, PURPLE)
    return badge(p, 'plus')


def result_lines(p=None):
    p = p or Pic()
    p.rect(1, 1, 14, 14, WHITE, GRAY)
    return text_lines(p, 3, 3, 12, 5, DARK)


def p_results_show():
    return magnifier(result_lines(), 8, 8)


def p_results_step(down):
    p = result_lines()
    p.rect(3, 7 if down else 5, 12, 7 if down else 5, BLUE)
    return arrow(p, 13, 3, 13, 12, GREEN, 2) if down else arrow(p, 13, 12, 13, 3, GREEN, 2)


def p_clear_all():
    return cross(page(), 7, 7, RED, 4)


def p_results_include_lines():
    p = result_lines()
    return badge(p, 'text')


def p_results_mark(blocks):
    p = Pic()
    p.rect(1, 1, 14, 14, WHITE, GRAY)
    if blocks:
        p.rect(5, 4, 9, 5, YELLOW).rect(3, 9, 7, 10, YELLOW)
    else:
        p.rect(2, 4, 13, 5, YELLOW).rect(2, 9, 13, 10, YELLOW)
    return text_lines(p, 3, 4, 12, 4, DARK, step=5)


def p_process_terminate():
    p = Pic()
    return p.rect(3, 3, 12, 12, RED, DRED)


def console(p=None, colour=BLACK):
    p = p or Pic()
    p.rect(1, 2, 14, 13, colour, DARK)
    return p.text('>', 3, 5, WHITE)


def p_output_new_document():
    return badge(console(), 'text')


def p_console_change_folder():
    p = folder()
    return arrow(p, 2, 12, 8, 12, GREEN, 2)


def p_console_complete():
    p = console()
    return p.dot(8, 9, WHITE).dot(10, 9, WHITE).dot(12, 9, WHITE)


def p_console_history():
    p = console()
    p.circle(11, 10, 3.5, NAVY, WHITE)
    return p.line(11, 10, 11, 8, DARK).line(11, 10, 13, 10, DARK)


PICTURES = {
    'ID_FILE_NEW_SPLIT': p_new, 'ID_FILE_NEW': p_new, 'ID_FILE_OPEN_SPLIT': p_open, 'ID_FILE_OPEN': p_open,
    'ID_FILE_OPEN_URL': p_open_url, 'ID_FILE_CLOSE': p_close, 'ID_FILE_CLOSE_ALL': p_close_all,
    'ID_FILE_SAVE': p_save, 'ID_FILE_SAVE_AS': p_save_as, 'ID_FILE_SAVE_ALL': p_save_all,
    'ID_FILE_SAVE_FTP': p_save_ftp, 'ID_FILE_PRINT': p_print, 'ID_FILE_PRINT_PREVIEW': p_print_preview,
    'AFX_ID_PREVIEW_PRINT': p_print, 'ID_PREVIEW_FIRST': lambda: p_preview_step(-1, True),
    'AFX_ID_PREVIEW_PREV': lambda: p_preview_step(-1, False), 'ID_PREVIEW_PAGE_LIST': p_preview_page_list,
    'AFX_ID_PREVIEW_NEXT': lambda: p_preview_step(1, False), 'ID_PREVIEW_LAST': lambda: p_preview_step(1, True),
    'AFX_ID_PREVIEW_NUMPAGE': lambda: page(), 'ID_PREVIEW_TWO': two_pages,
    'AFX_ID_PREVIEW_ZOOMIN': lambda: p_preview_zoom(True), 'AFX_ID_PREVIEW_ZOOMOUT': lambda: p_preview_zoom(False),
    'AFX_ID_PREVIEW_CLOSE': p_preview_close,
    'ID_EDIT_CUT': p_cut, 'ID_EDIT_COPY': p_copy, 'ID_EDIT_PASTE': p_paste, 'ID_COLUMN_MODE': p_column_mode,
    'ID_EDIT_INCREASE_INDENT': lambda: p_indent(True), 'ID_EDIT_DECREASE_INDENT': lambda: p_indent(False),
    'ID_EDIT_UNDO': p_undo, 'ID_EDIT_REDO': p_redo, 'ID_EDIT_TOGGLE_BOOKMARK': p_bookmark_toggle,
    'ID_EDIT_GOTO_NEXT_BOOKMARK': p_bookmark_next, 'ID_EDIT_GOTO_PREV_BOOKMARK': p_bookmark_prev,
    'ID_EDIT_CLEAR_BOOKMARKS': p_bookmark_clear, 'ID_EDIT_FIND': p_find, 'ID_FIND_IN_FILES': p_find_in_files,
    'ID_TOOLS_OPTIONS': p_options, 'ID_FIND_BOX': p_find_box, 'ID_FIND_BOX_NEXT': p_find_box_next,
    'ID_ADDRESS_BOX': p_address_box, 'ID_ADDRESS_GO': p_address_go, 'ID_ADDRESS_GO_HEX': p_address_go_hex,
    'ID_EXTERNAL_TOOLS_LIST': p_tools_list, 'ID_TEMPLATES_LIST': p_templates_list,
    'ID_FAVORITES_LIST': p_favorites_list,
    # File and Edit menus
    'ID_FILE_NEW_BINARY': p_new_binary, 'ID_FILE_OPEN_HEX': p_open_hex, 'ID_FILE_CLOSE_OTHERS': p_close_others,
    'ID_FILE_RELOAD': p_reload, 'ID_FILE_SWITCH_TO_HEX': p_switch_hex, 'ID_FILE_SWITCH_TO_TEXT': p_switch_text,
    'ID_PROJECT_NEW': p_project_new, 'ID_PROJECT_OPEN': p_project_open, 'ID_PROJECT_SAVE_ALL': p_project_save_all,
    'ID_PROJECT_CLOSE_ALL': p_project_close_all, 'ID_FILE_PAGE_SETUP': p_page_setup,
    'ID_FILE_PRINT_SETUP': p_print_setup, 'ID_FILE_SEND_MAIL_TEXT': p_mail_text, 'ID_FILE_SEND_MAIL': p_mail_attach,
    'ID_FILE_PROPERTIES': p_properties, 'ID_FILE_COPY_PATH': p_copy_path, 'ID_FILE_COPY_NAME': p_copy_name,
    'ID_FILE_OPEN_IN_BROWSER': p_open_in_browser, 'ID_APP_EXIT': p_exit, 'ID_EDIT_CUT_APPEND': p_cut_append,
    'ID_EDIT_COPY_APPEND': p_copy_append, 'ID_EDIT_COPY_ALL': p_copy_all,
    'ID_EDIT_PASTE_LINE_ENDS': p_paste_line_ends, 'ID_EDIT_PASTE_NEXT_CLIPBOARD': p_paste_next,
    'ID_EDIT_DELETE': p_delete, 'ID_EDIT_SELECT_ALL': p_select_all, 'ID_EDIT_DELETE_LINE': p_delete_line,
    'ID_EDIT_DELETE_WORD_RIGHT': lambda: p_delete_word(True), 'ID_EDIT_DELETE_WORD_LEFT': lambda: p_delete_word(False),
    'ID_EDIT_INSERT_DATE_SHORT': p_date, 'ID_EDIT_INSERT_TIME_12': p_time, 'ID_EDIT_INSERT_FILE': p_insert_file,
    'ID_EDIT_INSERT_HTML_COLOR': p_html_colour, 'ID_EDIT_UPPERCASE': p_upper, 'ID_EDIT_LOWERCASE': p_lower,
    'ID_EDIT_COMMENT': p_comment, 'ID_EDIT_UNCOMMENT': p_uncomment, 'ID_EDIT_TABS_TO_SPACES': p_tabs_to_spaces,
    'ID_EDIT_STATISTICS': p_statistics, 'ID_COLUMN_CUT': p_column_cut, 'ID_COLUMN_COPY': p_column_copy,
    'ID_COLUMN_PASTE': p_column_paste, 'ID_COLUMN_DELETE': p_column_delete, 'ID_COLUMN_FILL': p_column_fill,
    'ID_COLUMN_SEQUENCE': p_column_sequence, 'ID_INTELLI_LIST_KEYWORDS': p_list_keywords,
    'ID_INTELLI_LIST_TEMPLATES': p_list_templates,
    # Search, View, Favorites, Tools, Window, Help
    'ID_EDIT_FIND_NEXT': p_find_next, 'ID_EDIT_FIND_PREVIOUS': p_find_previous, 'ID_EDIT_GOTO_LINE': p_goto_line,
    'ID_EDIT_GOTO_LAST_CHANGE': p_goto_last_change, 'ID_EDIT_HOME': lambda: caret_move('home'),
    'ID_EDIT_LINE_END': lambda: caret_move('end'), 'ID_EDIT_TEXT_BEGIN': lambda: caret_move('top'),
    'ID_EDIT_TEXT_END': lambda: caret_move('bottom'), 'ID_EDIT_TOGGLE_EDITMARK': p_editmark_toggle,
    'ID_EDIT_NEXT_EDITMARK': p_editmark_next, 'ID_EDIT_PREV_EDITMARK': p_editmark_prev,
    'ID_EDIT_CLEAR_EDITMARKS': p_editmark_clear,
    'ID_PANE_FILE_BROWSER': lambda: p_pane('browser'), 'ID_PANE_FTP_BROWSER': lambda: p_pane('ftp'),
    'ID_PANE_PROJECTS': lambda: p_pane('projects'), 'ID_PANE_FAVORITES': lambda: p_pane('favorites'),
    'ID_PANE_RECENT_FILES': lambda: p_pane('recent'), 'ID_PANE_FIND': lambda: p_pane('find'),
    'ID_PANE_FIND_IN_FILES': lambda: p_pane('find_files'), 'ID_PANE_CLIPBOARDS': lambda: p_pane('clipboards'),
    'ID_PANE_ASCII_TABLE': lambda: p_pane('ascii'), 'ID_PANE_CODE_TEMPLATES': lambda: p_pane('templates'),
    'ID_PANE_FIND_RESULTS_1': lambda: p_pane('results1'), 'ID_PANE_FIND_RESULTS_2': lambda: p_pane('results2'),
    'ID_PANE_OUTPUT_1': lambda: p_pane('output1'), 'ID_PANE_OUTPUT_2': lambda: p_pane('output2'),
    'ID_PANE_CONSOLE_1': lambda: p_pane('console1'), 'ID_PANE_CONSOLE_2': lambda: p_pane('console2'),
    'ID_VIEW_AUTO_HIDE_PANES': p_auto_hide, 'ID_VIEW_LINE_NUMBERS': p_line_numbers,
    'ID_VIEW_MARK_CURRENT_LINE': p_mark_line, 'ID_VIEW_WORD_WRAP': p_word_wrap, 'ID_VIEW_SPACES': p_spaces,
    'ID_VIEW_TABS': p_tabs, 'ID_VIEW_QUICK_VIEW': p_quick_view, 'ID_VIEW_ALWAYS_ON_TOP': p_always_on_top,
    'ID_FAVORITES_ADD': p_fav_add, 'ID_FAVORITES_ADD_ALL': p_fav_add_all, 'ID_FAVORITES_ORGANIZE': p_fav_organize,
    'ID_TOOLS_CONFIGURE': p_tools_configure, 'ID_COMPARE_FILES': p_compare_files,
    'ID_COMPARE_CHANGES': p_compare_changes, 'XTP_ID_CUSTOMIZE': p_customize, 'ID_WINDOW_NEW': p_window_new,
    'ID_WINDOW_CLOSE': p_window_close, 'ID_WINDOW_CASCADE': p_cascade,
    'ID_WINDOW_TILE_HORZ': lambda: p_tile(True), 'ID_WINDOW_TILE_VERT': lambda: p_tile(False),
    'ID_WINDOW_LIST': p_window_list, 'ID_WINDOW_NEXT': lambda: p_window_step(True),
    'ID_WINDOW_PREVIOUS': lambda: p_window_step(False), 'ID_APP_ABOUT': p_about,
    'ID_HELP_HOME_PAGE': p_home_page, 'ID_HELP_CHECK_UPDATES': p_check_updates,
    'ID_HEX_INSERT_MODE': p_insert_mode, 'ID_HEX_COPY_VALUES': p_copy_hex, 'ID_EDIT_AUTO_WRAP': p_auto_wrap,
    'ID_EDIT_ADJUST_SELECTION': p_adjust,
    # the docking panes' toolbars
    'ID_PANE_ITEM_OPEN': p_open, 'ID_PANE_ITEM_OPEN_HEX': p_open_hex, 'ID_PANE_ITEM_NEW_FOLDER': p_item_new_folder,
    'ID_PANE_ITEM_DELETE': p_delete, 'ID_PANE_ITEM_RENAME': p_item_rename, 'ID_FAVORITES_ADD_FILE_HERE': p_fav_add,
    'ID_PROJECT_SAVE': p_project_save, 'ID_PROJECT_CLOSE': p_project_close,
    'ID_TEMPLATES_NEW_FILE': p_templates_new_file, 'ID_TEMPLATES_IMPORT_FILES': p_templates_import,
    'ID_TEMPLATES_NEW_TEMPLATE': p_templates_new_template, 'ID_RESULTS_SHOW': p_results_show,
    'ID_RESULTS_PREVIOUS': lambda: p_results_step(False), 'ID_RESULTS_NEXT': lambda: p_results_step(True),
    'ID_EDIT_CLEAR_ALL': p_clear_all, 'ID_RESULTS_INCLUDE_LINES': p_results_include_lines,
    'ID_RESULTS_MARK_BLOCKS': lambda: p_results_mark(True), 'ID_RESULTS_MARK_LINES': lambda: p_results_mark(False),
    'ID_PROCESS_TERMINATE': p_process_terminate, 'ID_OUTPUT_NEW_DOCUMENT': p_output_new_document,
    'ID_CONSOLE_CHANGE_FOLDER': p_console_change_folder, 'ID_CONSOLE_COMPLETE_PATH': p_console_complete,
    'ID_CONSOLE_HISTORY': p_console_history,
}


# --- reading the toolbar resources

def toolbars():
    """[(bitmap file, [command names])] in the order of MainToolbars.rc, then DockingPanes.rc."""
    text = ''.join(open(os.path.join(HERE, name), encoding='utf-8').read()
                   for name in ('MainToolbars.rc', 'DockingPanes.rc'))
    text = re.sub(r'//[^\n]*', '', text)
    lists = {}
    for name, body in re.findall(r'(\w+)\s+RT_TOOLBAR_DATA\s+BEGIN\b(.*?)\bEND\b', text, re.S):
        items = [t.strip() for t in body.split(',') if t.strip()]
        count = int(items[3])
        names = items[4:]
        if len(names) != count:
            sys.exit('%s lists %d commands but says %d' % (name, len(names), count))
        lists[name] = [n for n in names if n != '0']
    result = []
    for name, path in re.findall(r'(\w+)\s+BITMAP\s+"([^"]+)"', text):
        if name in lists:
            result.append((path, lists[name]))
    return result


# --- writing

def tray_icon(path, paper, ink, quill):
    """The program's page with a quill, in the given colours, at 16 and 32 pixels."""
    def draw(size):
        s = size / 16.0
        px = [[(0, 0, 0, 0)] * size for _ in range(size)]

        def put(x, y, c):
            if 0 <= x < size and 0 <= y < size:
                px[y][x] = c + (255,)
        for y in range(int(1 * s), int(15 * s)):
            for x in range(int(2 * s), int(12 * s)):
                edge = y in (int(1 * s), int(15 * s) - 1) or x in (int(2 * s), int(12 * s) - 1)
                put(x, y, DARK if edge else paper)
        for i, yy in enumerate(range(int(4 * s), int(13 * s), max(2, int(2 * s)))):
            for x in range(int(4 * s), int((4 + (6, 4, 5, 3)[i % 4]) * s)):
                put(x, yy, ink)
        for t in range(200):
            f = t / 200.0
            x, y = (6 + f * 9) * s, (14 - f * 13) * s
            w = (0.4 + 1.2 * f) * s
            for dx in range(-2, 3):
                for dy in range(-2, 3):
                    if math.hypot(dx, dy) <= w:
                        put(int(x + dx), int(y + dy), quill)
        return px

    write_icon(os.path.join(HERE, path), [draw(16), draw(32)])


TRAY_COLOURS = [  # paper, text lines, quill
    (WHITE, BLUE, BROWN), (WHITE, RED, DARK), (WHITE, GREEN, BROWN), (SKY, NAVY, DARK),
    ((255, 250, 200), BROWN, DRED), ((220, 255, 220), DGREEN, DARK), ((255, 220, 220), DRED, DARK),
    (LIGHT, BLACK, BLUE), ((230, 220, 250), PURPLE, DARK), (WHITE, ORANGE, NAVY), (WHITE, TEAL, DRED),
    (YELLOW, DARK, BLUE), (DARK, WHITE, YELLOW), (NAVY, YELLOW, WHITE),
]


# Bitmap 152: the docking panes' pictures, in the order of their picture indexes (the find
# results come before the clipboards), for the panes' tabs and captions and the View menu.
PANE_STRIP = [
    'ID_PANE_FILE_BROWSER', 'ID_PANE_FTP_BROWSER', 'ID_PANE_PROJECTS', 'ID_PANE_FAVORITES',
    'ID_PANE_RECENT_FILES', 'ID_PANE_FIND', 'ID_PANE_FIND_IN_FILES', 'ID_PANE_FIND_RESULTS_1',
    'ID_PANE_FIND_RESULTS_2', 'ID_PANE_CLIPBOARDS', 'ID_PANE_ASCII_TABLE', 'ID_PANE_CODE_TEMPLATES',
    'ID_PANE_OUTPUT_1', 'ID_PANE_OUTPUT_2', 'ID_PANE_CONSOLE_1', 'ID_PANE_CONSOLE_2',
]


def main():
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)
    write_bmp_strip(os.path.join(HERE, 'pictures/Panes.bmp'), [PICTURES[n]() for n in PANE_STRIP])
    for path, names in toolbars():
        missing = [n for n in names if n not in PICTURES]
        if missing:
            sys.exit('no picture for ' + ', '.join(missing))
        write_bmp_strip(os.path.join(HERE, path), [PICTURES[n]() for n in names])
    for i, colours in enumerate(TRAY_COLOURS, 1):
        tray_icon('pictures/Tray%02d.ico' % i, *colours)


if __name__ == '__main__':
    main()
