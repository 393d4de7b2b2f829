#!/usr/bin/env python3
"""Draws the FTP browser's pictures, magenta (FF00FF) being transparent:
- pictures/FtpTree.bmp (bitmap 165), 16x16 each: 0 the servers' root (a globe), 1 a server
  not connected (grey), 2 connected (green light), 3 busy (amber light), 4 a folder, 5 an
  open folder, 6 and 7 a folder busy (closed, open) with an hourglass mark;
- pictures/FtpServer.bmp (bitmap 166), 32x32: 0 the server of the server dialog."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
YELLOW = (248, 208, 96)
LIGHT_YELLOW = (252, 232, 160)
BROWN = (160, 112, 32)
DARK = (48, 48, 56)
GREY = (160, 164, 172)
LIGHT = (220, 224, 232)
BLUE = (40, 104, 200)
SEA = (120, 176, 240)
GREEN = (40, 200, 64)
AMBER = (240, 160, 24)
RED = (200, 48, 48)


def blank(size):
    return [[MAGENTA] * size for _ in range(size)]


def box(px, x0, y0, x1, y1, fill, edge):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = edge if y in (y0, y1) or x in (x0, x1) else fill


def globe():
    px = blank(16)
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 7.2 ** 2:
                px[y][x] = BLUE if d >= 6.2 ** 2 else SEA
    for x in range(2, 14):
        px[7][x] = BLUE
    for y in range(2, 14):
        px[y][7] = BLUE
    return px


def server(light):
    px = blank(16)
    box(px, 3, 1, 12, 14, LIGHT, DARK)
    for y in (4, 7, 10):
        for x in range(5, 11):
            px[y][x] = GREY
    for y in (12, 13):
        for x in (9, 10):
            px[y][x] = light
    return px


def folder(open_, busy):
    px = blank(16)
    box(px, 1, 3, 6, 5, YELLOW, BROWN)
    box(px, 1, 5, 14, 13, YELLOW, BROWN)
    if open_:
        for y in range(8, 14):
            for x in range(2 + (13 - y) // 2, 15):
                px[y][x] = LIGHT_YELLOW if y not in (8, 13) and x != 14 else BROWN
    if busy:
        for y in range(0, 6):
            for x in range(10, 16):
                px[y][x] = MAGENTA
        for y, (a, b) in enumerate([(10, 15), (11, 14), (12, 13), (12, 13), (11, 14), (10, 15)]):
            for x in range(a, b + 1):
                px[y][x] = RED if y in (0, 5) or x in (a, b) else AMBER
    return px


def big_server():
    px = blank(32)
    for top in (3, 12, 21):
        box(px, 5, top, 26, top + 7, LIGHT, DARK)
        for x in range(8, 18):
            px[top + 3][x] = GREY
            px[top + 4][x] = GREY
        for y in (top + 3, top + 4):
            for x in (21, 22):
                px[y][x] = GREEN
    for y in range(29, 31):
        for x in range(3, 29):
            px[y][x] = DARK
    return px


if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures', 'FtpTree.bmp'),
                    [globe(), server(GREY), server(GREEN), server(AMBER),
                     folder(False, False), folder(True, False), folder(False, True), folder(True, True)])
    write_bmp_strip(os.path.join(HERE, 'pictures', 'FtpServer.bmp'), [big_server()])
