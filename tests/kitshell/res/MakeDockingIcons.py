#!/usr/bin/env python3
"""Draws the pictures of the shell's documents, panes and tray icon: 16x16 images on magenta
(the mask colour) as 24-bit BMP strips, and a 16/32-pixel icon, beside this script. Uses the
drawing helpers of MakeIcons.py (importing it writes its strips again, unchanged)."""
import os
import struct

import MakeIcons as mi
from MakeIcons import Icon, BLACK, WHITE, GRAY, BLUE, NAVY, YELLOW, GREEN, RED, page, write_strip

ORANGE, TEAL, PURPLE = (230, 130, 30), (30, 150, 150), (130, 60, 160)


def text_doc():
    i = Icon(); page(i); return i


def modified_doc():
    i = text_doc(); i.line(8, 14, 14, 8, RED); i.line(9, 14, 15, 8, RED); i.dot(8, 15, BLACK); return i


def readonly_doc():
    i = text_doc(); i.circle(11, 10, 2.2, ORANGE, ORANGE); i.line(11, 12, 11, 15, ORANGE); i.dot(12, 14, ORANGE); return i


def folder():
    i = Icon(); i.rect(1, 5, 14, 13, YELLOW, (150, 110, 20)); i.rect(1, 3, 6, 5, YELLOW, (150, 110, 20)); return i


def tree():
    i = Icon()
    i.rect(1, 1, 5, 4, BLUE, NAVY)
    i.line(3, 5, 3, 12, GRAY); i.line(3, 8, 7, 8, GRAY); i.line(3, 12, 7, 12, GRAY)
    i.rect(8, 6, 13, 9, GREEN, (20, 100, 40)); i.rect(8, 10, 13, 13, PURPLE, (80, 30, 100)); return i


def console():
    i = Icon(); i.rect(1, 2, 14, 13, BLACK, GRAY)
    i.line(3, 5, 5, 7, GREEN); i.line(5, 7, 3, 9, GREEN); i.line(7, 10, 11, 10, GREEN); return i


def results():
    i = Icon()
    for y in (3, 7, 11):
        i.rect(1, y, 3, y + 2, BLUE); i.line(5, y + 1, 14, y + 1, BLACK)
    return i


def properties():
    i = Icon(); i.rect(1, 1, 14, 14, WHITE, GRAY)
    for y in (4, 7, 10):
        i.line(3, y, 6, y, NAVY); i.line(8, y, 12, y, TEAL)
    return i


def find():
    i = Icon(); i.circle(6, 6, 4, NAVY, (200, 230, 255)); i.line(9, 9, 14, 14, BLACK); i.line(10, 9, 14, 13, BLACK); return i


def color():
    i = Icon()
    i.rect(1, 1, 7, 7, RED); i.rect(8, 1, 14, 7, GREEN); i.rect(1, 8, 7, 14, BLUE); i.rect(8, 8, 14, 14, YELLOW); return i


def windows():
    i = Icon(); i.rect(1, 1, 10, 9, WHITE, NAVY); i.rect(1, 1, 10, 2, BLUE)
    i.rect(5, 6, 14, 14, WHITE, NAVY); i.rect(5, 6, 14, 7, BLUE); return i


def tray_pixels(size):
    """A blue tile with a white docked pane at its left: the shell's own picture."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            px[y][x] = (20, 40, 120, 255) if edge else (40, 90, 200, 255)
    w = size // 3
    for y in range(2, size - 2):
        for x in range(2, 2 + w):
            px[y][x] = (255, 255, 255, 255)
    for y in range(2, 2 + max(2, size // 8)):
        for x in range(2, 2 + w):
            px[y][x] = (240, 200, 40, 255)
    return px


def write_icon(name, sizes):
    images = []
    for size in sizes:
        px = tray_pixels(size)
        rows = b''
        for y in range(size - 1, -1, -1):
            for (r, g, b, a) in px[y]:
                rows += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        mask = b'\0' * (mask_stride * size)
        header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
        images.append((size, header + rows + mask))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), 'wb') as f:
        f.write(out)


write_strip('DocStates.bmp', [text_doc(), modified_doc(), readonly_doc()])
write_strip('Panes.bmp', [folder(), tree(), console(), results(), properties(), find()])
write_strip('Docking.bmp', [color(), windows()])
write_icon('KitShell.ico', [16, 32])
