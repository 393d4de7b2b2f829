#!/usr/bin/env python3
"""Draws the animation of the dialog "Check For Updates" (AVI 140) into
pictures/UpdateAnimation.avi: an arrow dropping into a tray, the shapes of the dialog's picture
(MakeUpdatePictures.py), 12 frames of 32 x 32 at 10 frames a second.

The file is what the animation control plays: an uncompressed ("DIB ") video stream of 8-bit
frames with a palette and an index. The top-left pixel is the background the control leaves
transparent. Run the script again after changing it; the file is checked in."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

SIZE = 32
FRAMES = 12
MICROSECONDS_PER_FRAME = 100000
# Palette: 0 the transparent background, then the picture's colours.
PALETTE = [(255, 0, 255), (32, 96, 208), (40, 160, 64), (24, 112, 48)]
BACKGROUND, TRAY, ARROW, ARROW_EDGE = range(4)


def frame(step):
    """The arrow falls from above the picture into the tray, then starts again."""
    drop = step * 14 / FRAMES - 6  # the arrow's offset, in 16ths of the picture
    px = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    unit = SIZE / 16.0
    for y in range(SIZE):
        for x in range(SIZE):
            fx, fy = x / unit, y / unit
            if (12 <= fy < 14 and 2 <= fx < 14) or (9 <= fy < 14 and (2 <= fx < 4 or 12 <= fx < 14)):
                px[y][x] = TRAY
                continue
            ay = fy - drop
            if (1 <= ay < 6 and 7 <= fx < 9) or (6 <= ay < 11 and abs(fx - 8) < (11 - ay)):
                # Never over the tray's floor: the arrow goes into it.
                if fy < 12:
                    px[y][x] = ARROW_EDGE if abs(fx - 8) >= (10 - ay) and ay >= 6 else ARROW
    return px


def chunk(fourcc, data):
    pad = b'\0' if len(data) % 2 else b''
    return fourcc + struct.pack('<I', len(data)) + data + pad


def riff_list(kind, fourcc, data):
    return kind + struct.pack('<I', len(data) + 4) + fourcc + data


def frame_bytes(px):
    """A bottom-up 8-bit DIB, rows padded to 4 bytes."""
    stride = (SIZE + 3) & ~3
    rows = []
    for y in range(SIZE - 1, -1, -1):
        rows.append(bytes(px[y]) + b'\0' * (stride - SIZE))
    return b''.join(rows)


def avi():
    frames = [frame_bytes(frame(i)) for i in range(FRAMES)]
    frame_size = len(frames[0])
    colours = len(PALETTE)
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    # MainAVIHeader: AVIF_HASINDEX.
    avih = struct.pack('<10I4I', MICROSECONDS_PER_FRAME, frame_size * 10, 0, 0x10, FRAMES, 0, 1, frame_size,
                       SIZE, SIZE, 0, 0, 0, 0)
    # AVIStreamHeader: video, uncompressed.
    strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'vids', b'DIB ', 0, 0, 0, 0, 1, 10, 0, FRAMES, frame_size,
                       0xFFFFFFFF, 0, 0, 0, SIZE, SIZE)
    # BITMAPINFOHEADER and the palette.
    strf = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 8, 0, frame_size, 0, 0, colours, colours) + palette
    hdrl = riff_list(b'LIST', b'hdrl',
                     chunk(b'avih', avih) + riff_list(b'LIST', b'strl', chunk(b'strh', strh) + chunk(b'strf', strf)))
    movi_data = b''
    index = b''
    for data in frames:
        # Offsets count from the list's type ('movi') to each chunk's header; every frame a key frame.
        index += struct.pack('<4sIII', b'00db', 0x10, 4 + len(movi_data), len(data))
        movi_data += chunk(b'00db', data)
    movi = riff_list(b'LIST', b'movi', movi_data)
    return riff_list(b'RIFF', b'AVI ', hdrl + movi + chunk(b'idx1', index))


if __name__ == '__main__':
    with open(os.path.join(HERE, 'pictures', 'UpdateAnimation.avi'), 'wb') as f:
        f.write(avi())
