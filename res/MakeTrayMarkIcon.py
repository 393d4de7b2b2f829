#!/usr/bin/env python3
"""Draws the tray-icon locator's marker (icon 8011): one 32 x 32 image, opaque black everywhere.

The locator shows it in place of the program's tray icon for a moment and looks for its black
square on the screen; run the script again only if the file is lost.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_icon  # noqa: E402

if __name__ == '__main__':
    black = [[(0, 0, 0, 255)] * 32 for _ in range(32)]
    write_icon(os.path.join(HERE, 'pictures', 'TrayMark.ico'), [black])
