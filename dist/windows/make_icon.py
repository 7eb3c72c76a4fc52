#!/usr/bin/env python3
"""Writes the game's Windows icon file from the icon pictures the data generator makes.

Usage: make_icon.py ICON_FOLDER OUTPUT.ico

ICON_FOLDER is what `zarven_datagen --icons` writes: <n>x<n>/zarven3d.png. The icon file holds
16, 32, 48 and 64 pixels as 32-bit bitmaps with an alpha channel, which every Windows reads at
every size, and 256 pixels as PNG, as Windows' own icons do. 48, 64 and 256 are the generator's
pictures; 16 and 32 are its 256-pixel picture averaged over blocks of 16 x 16 and 8 x 8 pixels,
each pixel's colour weighted by how much of it is covered: the way the generator smooths every
pixel from its samples. The same pictures give the same bytes.
"""

import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# (size, where its pixels come from): a picture of that size, or the 256-pixel one reduced.
ENTRIES = [(16, 256), (32, 256), (48, 48), (64, 64), (256, 256)]
PNG_ENTRY_SIZE = 256  # stored as the PNG itself; the smaller ones as bitmaps


class IconError(Exception):
    pass


def read_png(path):
    """The PNG's bytes, size and RGBA rows (8 bits a channel, not interlaced)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise IconError(f"{path}: {e.strerror}") from e
    if not data.startswith(PNG_SIGNATURE):
        raise IconError(f"{path}: not a PNG file")
    chunks, at = [], len(PNG_SIGNATURE)
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            raise IconError(f"{path}: cut short")
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise IconError(f"{path}: damaged ({kind.decode('latin-1')} chunk)")
        chunks.append((kind, body))
        at += 12 + length
        if kind == b"IEND":
            break
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise IconError(f"{path}: cut short")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour, interlace) != (8, 6, 0):
        raise IconError(f"{path}: not an 8-bit RGBA picture without interlacing")
    try:
        raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    except zlib.error as e:
        raise IconError(f"{path}: damaged picture data") from e
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise IconError(f"{path}: picture data of the wrong size")
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        rows.append(unfilter(line[0], bytearray(line[1:]), previous, path))
        previous = rows[-1]
    return data, width, height, rows


def unfilter(kind, line, previous, path):
    for i, value in enumerate(line):
        left = line[i - 4] if i >= 4 else 0
        up = previous[i]
        upper_left = previous[i - 4] if i >= 4 else 0
        if kind == 0:
            predicted = 0
        elif kind == 1:
            predicted = left
        elif kind == 2:
            predicted = up
        elif kind == 3:
            predicted = (left + up) // 2
        elif kind == 4:
            p = left + up - upper_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
            predicted = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
        else:
            raise IconError(f"{path}: unknown row filter {kind}")
        line[i] = (value + predicted) & 0xFF
    return bytes(line)


def reduce(rows, factor):
    """RGBA rows made smaller by FACTOR: coverage averaged, colour averaged by coverage."""
    size = len(rows) // factor
    out = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = g = b = a = 0
            for source in rows[y * factor:(y + 1) * factor]:
                for i in range(x * factor * 4, (x + 1) * factor * 4, 4):
                    alpha = source[i + 3]
                    r += source[i] * alpha
                    g += source[i + 1] * alpha
                    b += source[i + 2] * alpha
                    a += alpha
            if a:
                row += bytes((weighted + a // 2) // a for weighted in (r, g, b))
            else:
                row += bytes(3)
            row.append((a + factor * factor // 2) // (factor * factor))
        out.append(bytes(row))
    return out


def bitmap_entry(rows):
    """An icon image as a bitmap: header, BGRA rows from the bottom up, and the mask."""
    size = len(rows)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:  # the mask marks what older Windows leaves transparent
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def make_icon(folder):
    pictures = {}
    for _, source in ENTRIES:
        if source not in pictures:
            path = os.path.join(folder, f"{source}x{source}", "zarven3d.png")
            picture = read_png(path)
            if picture[1:3] != (source, source):
                raise IconError(f"{path}: {picture[1]} x {picture[2]} pixels, not {source} x {source}")
            pictures[source] = picture
    images = []
    for size, source in ENTRIES:
        png, _, _, rows = pictures[source]
        if size == PNG_ENTRY_SIZE:
            images.append((size, png))
        else:
            images.append((size, bitmap_entry(rows if size == source else reduce(rows, source // size))))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, image in images:
        # A size of 256 is written as 0.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + b"".join(image for _, image in images)


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} ICON_FOLDER OUTPUT.ico", file=sys.stderr)
        return 2
    try:
        icon = make_icon(argv[1])
    except IconError as e:
        print(f"{argv[0]}: {e}", file=sys.stderr)
        return 1
    # Written beside the target and renamed over it, so a build stopped halfway leaves no
    # half icon that a later build would take as done.
    partial = argv[2] + ".partial"
    with open(partial, "wb") as f:
        f.write(icon)
    os.replace(partial, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
