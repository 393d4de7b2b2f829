#!/usr/bin/env python3
"""Draws the pictures of the code templates tree (bitmap 161).

TemplatesTree.bmp: five 16x16 pictures, magenta (FF00FF) transparent: a closed folder, an
open folder, a document (a template), stacked documents (the root) and a folder with a
document (a template file). Shapes come from MakePictures.py; run the script again after
changing one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from MakeFavoritesPictures import open_folder  # noqa: E402
from MakePictures import Pic, folder, page, text_lines  # noqa: E402
from picture_files import write_bmp_strip  # noqa: E402


def document():
    p = page(Pic(), x=3, y=1, w=10, h=14, lines=False)
    text_lines(p, 5, 4, 10, 5)
    return p


def stacked_documents():
    p = page(Pic(), x=5, y=0, w=10, h=12, lines=False)
    page(p, x=1, y=3, w=10, h=12, lines=False)
    text_lines(p, 3, 6, 8, 4)
    return p


def folder_with_document():
    p = page(Pic(), x=6, y=0, w=8, h=9, lines=False)
    text_lines(p, 8, 2, 12, 3)
    folder(p, y=6)
    return p


def main():
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)
    write_bmp_strip(os.path.join(HERE, 'pictures', 'TemplatesTree.bmp'),
                    [folder(Pic()), open_folder(), document(), stacked_documents(), folder_with_document()])


if __name__ == '__main__':
    main()
