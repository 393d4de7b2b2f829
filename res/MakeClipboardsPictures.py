#!/usr/bin/env python3
"""Draws the picture of the multiple-clipboards pane's records (bitmap 158).

ClipboardsPane.bmp: one 16x16 picture, magenta (FF00FF) transparent: a clipboard. The shape
comes from MakePictures.py; run the script again after changing it.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from MakePictures import Pic, clipboard  # noqa: E402
from picture_files import write_bmp_strip  # noqa: E402


def main():
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)
    write_bmp_strip(os.path.join(HERE, 'pictures', 'ClipboardsPane.bmp'), [clipboard(Pic())])


if __name__ == '__main__':
    main()
