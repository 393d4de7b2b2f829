#!/usr/bin/env python3
"""Draws the update check's pictures (magenta transparent):
pictures/UpdateDialog.bmp   (bitmap 137) 32 x 32: a down arrow into a tray, the dialog's picture;
pictures/UpdateSmall.bmp    (bitmap 250) 16 x 16: the same, small, for the tray icon and balloon;
pictures/BalloonClose.bmp   (bitmap 249) 16 x 16: a grey cross, the balloon's close button."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tools'))
from picture_files import write_bmp_strip  # noqa: E402

MAGENTA = (255, 0, 255)
BLUE = (32, 96, 208)
GREEN = (40, 160, 64)
GREY = (96, 96, 96)


def arrow_into_tray(size):
    px = [[MAGENTA] * size for _ in range(size)]
    unit = size / 16.0
    for y in range(size):
        for x in range(size):
            fx, fy = x / unit, y / unit
            # The tray: a U at the bottom.
            if (12 <= fy < 14 and 2 <= fx < 14) or (9 <= fy < 14 and (2 <= fx < 4 or 12 <= fx < 14)):
                px[y][x] = BLUE
            # The arrow: a shaft and a head pointing down into the tray.
            elif (1 <= fy < 6 and 7 <= fx < 9) or (6 <= fy < 11 and abs(fx - 8) < (11 - fy)):
                px[y][x] = GREEN
    return px


def cross(size):
    px = [[MAGENTA] * size for _ in range(size)]
    for i in range(3, size - 3):
        for d in (0, 1):
            px[i][min(size - 1, i + d)] = GREY
            px[i][max(0, size - 1 - i - d)] = GREY
    return px


if __name__ == '__main__':
    write_bmp_strip(os.path.join(HERE, 'pictures', 'UpdateDialog.bmp'), [arrow_into_tray(32)])
    write_bmp_strip(os.path.join(HERE, 'pictures', 'UpdateSmall.bmp'), [arrow_into_tray(16)])
    write_bmp_strip(os.path.join(HERE, 'pictures', 'BalloonClose.bmp'), [cross(16)])
