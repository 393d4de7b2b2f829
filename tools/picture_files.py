"""Writes the picture files of the program's resources, for the scripts that draw them
(res/MakePictures.py, tools/make_icon.py, controls/res/MakeButtonImages.py and the kit shell's
MakeIcons.py): strips of pictures as 24-bit BMP files and icons as 32-bit ICO files.

A picture is anything with a `px` attribute, or a list itself, of rows top to bottom: (r, g, b)
tuples for strips, (r, g, b, a) tuples for icons."""
import struct


def _rows(picture):
    return picture.px if hasattr(picture, 'px') else picture


def write_bmp_strip(path, pictures):
    """The pictures side by side (each as wide as it is high) in one bottom-up 24-bit BMP."""
    height = len(_rows(pictures[0]))
    width = sum(len(_rows(p)[0]) for p in pictures)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for picture in pictures:
            for (r, g, b) in _rows(picture)[y]:
                row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def _icon_image(px):
    """One image of an icon file: a 32-bit DIB with alpha, then the mask of the clear pixels."""
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b''.join(bytes((b, g, r, a)) for y in reversed(range(size)) for (r, g, b, a) in px[y])
    stride = ((size + 31) // 32) * 4
    mask = b''
    for y in reversed(range(size)):
        bits = bytearray(stride)
        for x in range(size):
            if px[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colours + mask


def write_icon(path, pictures):
    """An icon file holding one square image per picture, in the order given."""
    images = [_icon_image(_rows(p)) for p in pictures]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for picture, data in zip(pictures, images):
        size = len(_rows(picture))
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))
