#!/usr/bin/env python3
"""Draws ColumnResize.cur, the option tree's column cursor: a double vertical bar with arrows
pointing left and right, black with a white outline, hot spot (12, 14). Run it again after a
change: python3 MakeColumnCursor.py (writes beside itself)."""
import os
import struct

SIZE = 32
HOT_X, HOT_Y = 12, 14


def shape():
    black = set()
    for y in range(6, 23):  # the two bars
        black.add((11, y))
        black.add((13, y))
    for x in list(range(4, 10)) + list(range(15, 21)):  # the shafts
        black.add((x, 14))
    for d in range(1, 4):  # the heads
        for y in (14 - d, 14 + d):
            black.add((4 + d, y))
            black.add((20 - d, y))
    return black


def main():
    black = shape()
    white = set()
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in black:
                    white.add(p)
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up rows
        xor_bits, and_bits = 0, 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if (x, y) in white:
                xor_bits |= bit
            elif (x, y) not in black:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT_X, HOT_Y, len(image), 6 + 16)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ColumnResize.cur")
    with open(path, "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
