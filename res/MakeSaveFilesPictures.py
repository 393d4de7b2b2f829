#!/usr/bin/env python3
"""Draws the tree pictures of the "Documents not saved" dialog (bitmap 167):
0 closed folder, 1 open folder, 2 project, 3 modified project, 16x16 each, magenta (FF00FF)
transparent, into pictures/SaveFilesTree.bmp. Uses the shapes of MakePictures.py.
"""
import os

from MakePictures import (BROWN, GOLD, GRAY, HERE, NAVY, RED, SKY, WHITE, YELLOW, Pic, folder,
                          page, write_bmp_strip)


def closed_folder():
    return folder()


def open_folder():
    p = Pic()
    p.rect(1, 3, 6, 4, YELLOW, BROWN)
    p.rect(1, 4, 12, 13, YELLOW, BROWN)
    # the lid, tilted forward
    for i in range(6):
        p.line(3 + i // 2, 7 + i, 14 - i // 3, 7 + i, GOLD)
    p.line(3, 7, 15, 7, BROWN)
    p.line(15, 7, 12, 13, BROWN)
    return p


def project():
    p = Pic()
    p.rect(1, 2, 14, 14, SKY, NAVY)
    p.rect(1, 2, 14, 4, NAVY)
    page(p, x=4, y=6, w=8, h=8, lines=False)
    p.line(6, 10, 9, 10, GRAY)
    p.line(6, 12, 9, 12, GRAY)
    return p


def modified_project():
    p = project()
    # a red star: the project holds changes that are not saved
    p.rect(10, 9, 14, 13, RED, RED)
    p.line(12, 8, 12, 14, WHITE)
    p.line(9, 11, 15, 11, WHITE)
    return p


def main():
    write_bmp_strip(os.path.join(HERE, 'pictures', 'SaveFilesTree.bmp'),
                    [closed_folder(), open_folder(), project(), modified_project()])


if __name__ == '__main__':
    main()
