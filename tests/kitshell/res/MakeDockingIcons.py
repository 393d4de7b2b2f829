#!/usr/bin/env python3
"""Draws the pictures of the shell's documents, panes, docking toolbar and tray icon: 16x16
images on magenta (the mask colour) as 24-bit BMP strips beside this script. Uses the
drawing helpers of MakeIcons.py (importing it writes its strips again, unchanged)."""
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


def tray():
    """A blue tile with a white docked pane at its left: the shell's own picture."""
    i = Icon(); i.rect(0, 0, 15, 15, BLUE, NAVY); i.rect(2, 2, 6, 13, WHITE); i.rect(2, 2, 6, 3, YELLOW); return i


write_strip('DocStates.bmp', [text_doc(), modified_doc(), readonly_doc()])
write_strip('Panes.bmp', [folder(), tree(), console(), results(), properties(), find()])
write_strip('Docking.bmp', [color(), windows(), tray()])
