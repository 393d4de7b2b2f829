#!/usr/bin/env python3
"""Draws the pictures of the favorites and recent-files trees (bitmaps 155 and 156).

Favorites.bmp: four 16x16 pictures, magenta (FF00FF) transparent: a closed folder, an open
folder, the favorites root (a gold star) and a start folder (a folder with a green arrow).
RecentFiles.bmp: a closed folder, an open folder and the recent-files root (a clock).
FavoritesCommands.bmp: the pictures of the trees' own commands (strip 292): Add Files, Open All
Favorites, Mark as Start Folder and Delete From Disc. Shapes come from MakePictures.py; run the
script again after changing one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from MakePictures import (BROWN, DGREEN, GOLD, GREEN, NAVY, SKY, WHITE, YELLOW, Pic,  # noqa: E402
                          arrow, badge, folder, page, two_pages)
from picture_files import write_bmp_strip  # noqa: E402


def open_folder():
    p = folder(Pic())
    # The front flap tilted open.
    for y in range(8, 14):
        p.line(3 + (13 - y) // 2, y, 15 - (13 - y) // 2, y, YELLOW)
    p.line(3, 13, 15, 13, BROWN).line(3, 8, 15, 8, BROWN)
    return p


def star():
    p = Pic()
    points = [(8, 1), (10, 6), (15, 6), (11, 9), (13, 14), (8, 11), (3, 14), (5, 9), (1, 6), (6, 6)]
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        p.line(x0, y0, x1, y1, BROWN)
    for y in range(3, 13):
        for x in range(4, 13):
            if abs(x - 8) <= (y - 1) // 2 + 1 and y < 11 or (y >= 9 and abs(x - 8) <= 3):
                p.dot(x, y, GOLD)
    return p


def start_folder():
    p = folder(Pic())
    arrow(p, 4, 9, 12, 9, DGREEN)
    p.line(4, 10, 11, 10, GREEN)
    return p


def clock():
    p = Pic()
    p.circle(8, 8, 6, NAVY, WHITE)
    p.line(8, 8, 8, 4, NAVY).line(8, 8, 11, 8, NAVY)
    p.dot(8, 3, SKY)
    return p


def main():
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)
    write_bmp_strip(os.path.join(HERE, 'pictures', 'FavoritesTree.bmp'),
                    [folder(Pic()), open_folder(), star(), start_folder()])
    write_bmp_strip(os.path.join(HERE, 'pictures', 'RecentFilesTree.bmp'),
                    [folder(Pic()), open_folder(), clock()])
    write_bmp_strip(os.path.join(HERE, 'pictures', 'FavoritesCommands.bmp'),
                    [badge(two_pages(), 'plus'), badge(open_folder(), 'star'), start_folder(),
                     badge(page(), 'close')])


if __name__ == '__main__':
    main()
