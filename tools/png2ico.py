#!/usr/bin/env python3
"""Packs PNG images into one Windows .ico, each image kept as PNG (read by
Windows since Vista): png2ico.py OUT.ico IN.png..."""
import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise SystemExit("png2ico: not a PNG")
    return struct.unpack(">II", png[16:24])


def main(out, *inputs):
    images = []
    for path in inputs:
        with open(path, "rb") as f:
            images.append(f.read())
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, data = b"", b""
    for png in images:
        width, height = size_of(png)
        if not (0 < width <= 256 and 0 < height <= 256):
            raise SystemExit("png2ico: an icon is at most 256 x 256")
        # 256 is written as 0; colours 0 and 32 bits: a true-colour image.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out, "wb") as f:
        f.write(head + entries + data)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
