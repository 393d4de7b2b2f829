#!/usr/bin/env python3
"""Draws the document-state pictures of the child frames and their tabs (bitmap 153).

Nine 16x16 pictures in one 24-bit BMP strip, magenta (FF00FF) transparent, in the order of
the frame state index: a text page; with a pen (modified); with a magnifier (quick view);
with a key (read-only); a page of 0 and 1 digits (binary); the same with a pen, with a
magnifier and with a key; two pages with a magnifier (comparison). Shapes come from
MakePictures.py; run the script again after changing one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from MakePictures import (BROWN, DARK, GOLD, NAVY, ORANGE, YELLOW, Pic,  # noqa: E402
                          magnifier, page, two_pages)
from picture_files import write_bmp_strip  # noqa: E402


def text_page():
    return page(Pic(), 2, 1, 11, 14)


def digit_page():
    p = page(Pic(), 2, 0, 11, 16, lines=False)
    p.text('10', 4, 4, NAVY).text('01', 4, 10, NAVY)
    return p


def with_pen(p):
    # A pencil from the lower right corner up to the left: the document has changes.
    for i in range(7):
        p.dot(8 + i, 15 - i, ORANGE).dot(9 + i, 15 - i, ORANGE).dot(8 + i, 14 - i, GOLD)
    p.dot(7, 15, DARK).dot(15, 7, BROWN).dot(15, 8, BROWN)
    return p


def with_magnifier(p):
    p.circle(11, 10, 3, NAVY, (150, 190, 240))
    p.line(13, 12, 15, 14, BROWN, 2)
    return p


def with_key(p):
    # A key lying in the lower right corner: the document is read-only.
    p.circle(11, 12, 2, BROWN, YELLOW)
    p.line(7, 12, 9, 12, BROWN).dot(7, 13, BROWN).dot(8, 14, BROWN)
    p.line(6, 11, 6, 13, BROWN)
    return p


def pictures():
    return [
        text_page(),
        with_pen(text_page()),
        with_magnifier(text_page()),
        with_key(text_page()),
        digit_page(),
        with_pen(digit_page()),
        with_magnifier(digit_page()),
        with_key(digit_page()),
        with_magnifier(two_pages()),
    ]


def main():
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)
    write_bmp_strip(os.path.join(HERE, 'pictures', 'DocStates.bmp'), pictures())


if __name__ == '__main__':
    main()
