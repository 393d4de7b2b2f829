#!/usr/bin/env python3
"""Draws the thirteen 16x16 pictures of the options sheet's page tree into
pictures/OptionsPages.bmp (magenta transparent), in the order of the pages' icon numbers:
General, View, Save, Appearance, Syntax Highlight, Hexadecimal Editor, File Types,
File Associations, External Tools, Language, Code Templates, Text Editor, IntelliSense.
The pictures are those of the matching commands (MakePictures.py)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from MakePictures import PICTURES, write_bmp_strip  # noqa: E402

PAGES = ['ID_TOOLS_OPTIONS', 'ID_VIEW_LINE_NUMBERS', 'ID_FILE_SAVE', 'ID_VIEW_MARK_CURRENT_LINE',
         'ID_EDIT_COMMENT', 'ID_FILE_OPEN_HEX', 'ID_FILE_NEW', 'ID_FILE_PROPERTIES', 'ID_TOOLS_CONFIGURE',
         'ID_HELP_HOME_PAGE', 'ID_PANE_CODE_TEMPLATES', 'ID_EDIT_UPPERCASE', 'ID_INTELLI_LIST_KEYWORDS']

if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures/OptionsPages.bmp'), [PICTURES[n]() for n in PAGES])
