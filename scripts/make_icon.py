#!/usr/bin/env python3
"""Draws the application icon and writes it as an icon file.

Usage: make_icon.py SOURCE OUTPUT.ico [--preview DIR]

SOURCE holds the picture "app" in the drawing language of
res/images/icons.txt (scripts/make_images.py reads it). It is drawn at 16,
24, 32, 48 and 256 pixels; a pixel's alpha is the share of its samples that
a shape covers, so edges are smooth against any background. The smaller
images are stored as 32-bit bitmaps with their mask, the 256-pixel one as a
PNG, as icon files usually do.
"""
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_images  # noqa: E402

SIZES = (16, 24, 32, 48, 256)


def render(shapes, size):
    """Rows top-down of (r, g, b, a)."""
    samples = 6 if size <= 48 else 3
    step = 1.0 / samples
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = [s for s in shapes if s.x0 < px + 1 and s.x1 > px and s.y0 < py + 1 and s.y1 > py]
            acc, covered = [0.0, 0.0, 0.0], 0
            if hits:
                for sy in range(samples):
                    y = py + (sy + 0.5) * step
                    for sx in range(samples):
                        x = px + (sx + 0.5) * step
                        for s in reversed(hits):
                            c = s.colour_at(x, y)
                            if c is not None:
                                acc[0] += c[0]
                                acc[1] += c[1]
                                acc[2] += c[2]
                                covered += 1
                                break
            if covered:
                a = int(255 * covered / (samples * samples) + 0.5)
                row.append(tuple(min(255, int(v / covered + 0.5)) for v in acc) + (a,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(rows):
    """A 32-bit bitmap image of an icon: header (twice the height), colour
    rows bottom-up, then the mask (1 where the pixel is fully clear)."""
    size = len(rows)
    stride = (size + 31) // 32 * 4
    colour = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def png(rows):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    size = len(rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    show = None
    if "--preview" in args:
        i = args.index("--preview")
        show = Path(args[i + 1])
        del args[i:i + 2]
        show.mkdir(parents=True, exist_ok=True)
    source, output = make_images.Source(args[0]), Path(args[1])
    images = []
    for size in SIZES:
        rows = render(source.shapes("app", size / make_images.DESIGN), size)
        images.append((size, png(rows) if size >= 256 else dib(rows)))
        if show:
            (show / f"app{size}.png").write_bytes(png(rows))
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        side = size % 256  # 256 is written as 0
        head += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(head + body)


if __name__ == "__main__":
    main()
