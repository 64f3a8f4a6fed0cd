#!/usr/bin/env python3
"""Draws the library's images and stores them as compressed bitmaps.

Usage: make_images.py SOURCE OUT_DIR [--preview DIR]

SOURCE describes the pictures in a small vector language (see the head of
res/images/icons.txt) and the image strips made of them. For every strip the
script renders each picture at the strip's size, lays the pictures side by
side and writes OUT_DIR/img<id>.bmpc in the compressed bitmap format. It also
writes OUT_DIR/bmpc_vectors.bin, streams of made-up images encoded by the
encoder below, with which a test checks this encoder against the library's
byte for byte. With --preview it writes an enlarged PNG of every strip for a
person to look at.

Rendering: each pixel takes 5 x 5 samples; a sample gets the colour of the
topmost shape that covers it. A pixel covered by at least half its samples
is opaque with the mean colour of the covering samples, otherwise it is
transparent, so edges inside a picture are smooth while the outline against
the background stays hard (the strips allow only alpha 0 or 255).
"""
import math
import re
import struct
import sys
import zlib
from pathlib import Path

SAMPLES = 5
DESIGN = 16.0  # coordinates are given on a 16 x 16 grid

# ---------------------------------------------------------------- encoder ----


def encode_plane(p):
    """Records of one plane: runs of 4 or more equal bytes (3 at the plane's
    end) become run records, everything between them literal data, both cut
    into pieces of 127 from the front."""
    out = bytearray()

    def literal(a, b):
        while a < b:
            n = min(127, b - a)
            out.append(0x80 | n)
            out.extend(p[a:a + n])
            a += n

    def run(v, n):
        while n:
            k = min(127, n)
            out.extend((k, v))
            n -= k

    count = len(p)
    lit = i = 0
    while i < count:
        v = p[i]
        j = i + 1
        while j < count and p[j] == v:
            j += 1
        if j - i >= 4 or (j == count and j - i == 3):
            literal(lit, i)
            run(v, j - i)
            lit = j
        i = j
    literal(lit, count)
    return out


def encode(width, height, bgra):
    """A compressed bitmap of width x height pixels given as bytes in the
    memory order of a bottom-up 32-bit bitmap (blue, green, red, alpha)."""
    out = bytearray(b"BM" + struct.pack("<HH", width, height))
    for k in range(4):
        out += encode_plane(bgra[k::4])
    return bytes(out)


# ----------------------------------------------------------------- shapes ----

NAMED = {"white": (255, 255, 255), "black": (0, 0, 0), "magenta": (255, 0, 255)}


def colour(text):
    if text in NAMED:
        return NAMED[text]
    m = re.fullmatch(r"#([0-9a-fA-F]{6})", text)
    if not m:
        raise ValueError(f"not a colour: {text}")
    v = int(m.group(1), 16)
    return (v >> 16, (v >> 8) & 255, v & 255)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


class Shape:
    """A closed shape with a fill (flat or a vertical gradient) and an
    optional outline of `width` pixels inside its edge, or an open stroke."""

    def __init__(self, fill, line, width):
        self.fill, self.line, self.width = fill, line, width

    def colour_at(self, x, y):
        if not self.inside(x, y):
            return None
        if self.line is not None and self.edge(x, y) < self.width:
            return self.line
        if self.fill is None:  # an outline alone: the inside stays clear
            return None
        top, bottom = self.fill
        if top == bottom:
            return top
        t = max(0.0, min(1.0, (y - self.y0) / max(1e-6, self.y1 - self.y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))


class Poly(Shape):
    def __init__(self, pts, **kw):
        super().__init__(**kw)
        self.pts = pts
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.x0, self.x1, self.y0, self.y1 = min(xs), max(xs), min(ys), max(ys)

    def inside(self, x, y):
        c = False
        pts = self.pts
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    def edge(self, x, y):
        pts = self.pts
        return min(seg_dist(x, y, *pts[i - 1], *pts[i]) for i in range(len(pts)))


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1, radius, **kw):
        super().__init__(**kw)
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, radius

    def sdf(self, x, y):  # negative inside
        cx, cy = (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2
        hx, hy = (self.x1 - self.x0) / 2 - self.r, (self.y1 - self.y0) / 2 - self.r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0) - self.r

    def inside(self, x, y):
        return self.sdf(x, y) < 0

    def edge(self, x, y):
        return -self.sdf(x, y)


class Oval(Shape):
    def __init__(self, cx, cy, rx, ry, **kw):
        super().__init__(**kw)
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.x0, self.x1, self.y0, self.y1 = cx - rx, cx + rx, cy - ry, cy + ry

    def inside(self, x, y):
        return ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2 < 1

    def edge(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        f = (dx / self.rx) ** 2 + (dy / self.ry) ** 2 - 1
        g = 2 * math.hypot(dx / self.rx ** 2, dy / self.ry ** 2)
        return -f / g if g else self.rx


class Stroke(Shape):
    """An open polyline of the given width with round ends."""

    def __init__(self, pts, **kw):
        super().__init__(**kw)
        self.pts = pts
        h = self.width / 2
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.x0, self.x1, self.y0, self.y1 = min(xs) - h, max(xs) + h, min(ys) - h, max(ys) + h

    def inside(self, x, y):
        pts = self.pts
        return any(seg_dist(x, y, *pts[i - 1], *pts[i]) < self.width / 2 for i in range(1, len(pts)))

    def colour_at(self, x, y):
        return self.line if self.inside(x, y) else None


class Arc(Shape):
    """A circular stroke from angle a0 to a1 (degrees, clockwise from east)."""

    def __init__(self, cx, cy, r, a0, a1, **kw):
        super().__init__(**kw)
        self.cx, self.cy, self.r, self.a0, self.a1 = cx, cy, r, a0, a1
        h = self.width / 2
        self.x0, self.x1, self.y0, self.y1 = cx - r - h, cx + r + h, cy - r - h, cy + r + h

    def inside(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        if abs(math.hypot(dx, dy) - self.r) >= self.width / 2:
            return False
        a = math.degrees(math.atan2(dy, dx))
        return (a - self.a0) % 360 <= (self.a1 - self.a0) % 360

    def colour_at(self, x, y):
        return self.line if self.inside(x, y) else None


# ----------------------------------------------------------------- source ----


class Source:
    def __init__(self, path):
        self.icons = {}    # name -> list of (kind, numbers, options)
        self.strips = []   # (id, size, background, [names])
        current = None
        for n, raw in enumerate(Path(path).read_text().splitlines(), 1):
            line = re.sub(r"(^|\s)#(\s.*)?$", "", raw)  # "# " starts a comment; "#rrggbb" is a colour
            if not line.strip():
                continue
            words = line.split()
            try:
                if not raw[0].isspace():
                    if words[0] == "icon":
                        current = self.icons.setdefault(words[1], [])
                    elif words[0] == "strip":
                        current = None
                        self.strips.append((int(words[1]), int(words[2]), words[3], []))
                    else:
                        raise ValueError(f"unknown statement {words[0]}")
                elif current is not None:
                    opts = dict(w.split("=", 1) for w in words[1:] if "=" in w)
                    nums = [float(v) for w in words[1:] if "=" not in w for v in w.split(",")]
                    current.append((words[0], nums, opts, n))
                elif self.strips:
                    self.strips[-1][3].extend(words)
                else:
                    raise ValueError("indented line outside an icon or strip")
            except (ValueError, IndexError) as e:
                raise SystemExit(f"{path}:{n}: {e}")

    def shapes(self, name, scale, place=lambda x, y: (x, y), k=1.0, flip=False, depth=0):
        """The shapes of an icon in pixel coordinates. `use icon=NAME dx,dy,k`
        places another icon moved by (dx, dy) and scaled by k on the design
        grid; flip=1 mirrors it left to right. place maps design coordinates
        of this icon to those of the picture, k is its scale and flip whether
        it is mirrored."""
        if name not in self.icons or depth > 8:
            raise SystemExit(f"unknown or recursive icon {name}")
        out = []
        for kind, nums, opts, n in self.icons[name]:
            if kind == "use":
                ux, uy, uk = (nums + [0, 0, 1][len(nums):])[:3]
                uf = opts.get("flip") == "1"
                inner = (lambda ux, uy, uk, uf: lambda x, y: place(ux + uk * (DESIGN - x if uf else x), uy + uk * y))(
                    ux, uy, uk, uf)
                out += self.shapes(opts["icon"], scale, inner, k * uk, flip != uf, depth + 1)
                continue

            def xy(x, y, snap=False):
                px, py = place(x, y)
                px, py = px * scale, py * scale
                if snap:  # straight edges on whole pixels stay sharp at every size
                    px, py = math.floor(px + 0.5), math.floor(py + 0.5)
                return px, py

            fill = None
            if "fill" in opts:
                parts = opts["fill"].split(":")
                fill = (colour(parts[0]), colour(parts[-1]))
            line = colour(opts["line"]) if "line" in opts else None
            # Outlines are a whole pixel at every size; strokes scale.
            width = float(opts.get("w", 1)) * (k * scale if kind in ("path", "arc") else 1)
            kw = dict(fill=fill, line=line, width=width)
            if kind == "rect":
                (ax, ay), (bx, by) = xy(nums[0], nums[1], True), xy(nums[2], nums[3], True)
                out.append(Rect(min(ax, bx), min(ay, by), max(ax, bx), max(ay, by),
                                float(opts.get("r", 0)) * k * scale, **kw))
            elif kind == "poly":
                out.append(Poly([xy(nums[i], nums[i + 1], True) for i in range(0, len(nums), 2)], **kw))
            elif kind == "oval":
                cx, cy = xy(nums[0], nums[1])
                out.append(Oval(cx, cy, nums[2] * k * scale, nums[3] * k * scale, **kw))
            elif kind == "path":
                out.append(Stroke([xy(nums[i], nums[i + 1]) for i in range(0, len(nums), 2)], **kw))
            elif kind == "arc":
                cx, cy = xy(nums[0], nums[1])
                a0, a1 = (180 - nums[4], 180 - nums[3]) if flip else (nums[3], nums[4])
                out.append(Arc(cx, cy, nums[2] * k * scale, a0, a1, **kw))
            else:
                raise SystemExit(f"line {n}: unknown shape {kind}")
        return out


def render(shapes, size):
    """Rows top-down of (r, g, b) or None for a transparent pixel."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            hits = [s for s in shapes if s.x0 < px + 1 and s.x1 > px and s.y0 < py + 1 and s.y1 > py]
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    for s in reversed(hits):
                        c = s.colour_at(x, y)
                        if c is not None:
                            acc[0] += c[0]
                            acc[1] += c[1]
                            acc[2] += c[2]
                            covered += 1
                            break
            if covered * 2 >= SAMPLES * SAMPLES:
                row.append(tuple(min(255, int(a / covered + 0.5)) for a in acc))
            else:
                row.append(None)
        rows.append(row)
    return rows


def strip_pixels(pictures, size, background):
    """Bottom-up BGRA bytes of the pictures side by side. background is
    'white' or 'black' (transparent pixels of that colour, alpha 0, drawn
    pixels alpha 255) or 'key' (magenta behind, alpha 0 everywhere)."""
    width = size * len(pictures)
    out = bytearray()
    for y in reversed(range(size)):
        for pic in pictures:
            for c in pic[y]:
                if c is None:
                    c, a = (NAMED["magenta"] if background == "key" else NAMED[background]), 0
                else:
                    if c == NAMED["magenta"]:  # would vanish under the colour key
                        c = (254, 0, 255)
                    a = 0 if background == "key" else 255
                out += bytes((c[2], c[1], c[0], a))
    return width, size, bytes(out)


# ---------------------------------------------------------------- outputs ----


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview(path, width, height, bgra, background, zoom=6):
    """An enlarged RGB picture; transparent pixels as a grey checkerboard."""
    rows = []
    for y in range(height * zoom):
        src = (height - 1 - y // zoom) * width
        row = []
        for x in range(width * zoom):
            b, g, r, a = bgra[4 * (src + x // zoom):4 * (src + x // zoom) + 4]
            clear = (r, g, b) == NAMED["magenta"] if background == "key" else a == 0
            if clear:
                row.append((200, 200, 200) if ((x // 4) + (y // 4)) % 2 else (235, 235, 235))
            else:
                row.append((r, g, b))
        rows.append(row)
    write_png(path, width * zoom, height * zoom, rows)


def vectors():
    """Made-up images of many kinds (noise, short and long runs) to hold this
    encoder against the library's: [u32 length][stream] repeated."""
    state = 0x2545F491

    def rnd():
        nonlocal state
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        return state >> 8

    out = bytearray()
    for w, h in ((2, 1), (3, 1), (129, 1), (255, 2), (37, 41), (64, 64)):
        for kind in range(3):
            planes = []
            for _ in range(4):
                p = bytearray()
                while len(p) < w * h:
                    if kind == 0:
                        p.append(rnd() & 255)
                    else:
                        n = 1 + rnd() % 6 if kind == 1 else 100 + rnd() % 200
                        p += bytes([rnd() % 3]) * n
                planes.append(p[:w * h])
            px = bytes(planes[j % 4][j // 4] for j in range(4 * w * h))
            s = encode(w, h, px)
            out += struct.pack("<I", len(s)) + s
    return bytes(out)


def main():
    args = sys.argv[1:]
    show = None
    if "--preview" in args:
        i = args.index("--preview")
        show = Path(args[i + 1])
        del args[i:i + 2]
        show.mkdir(parents=True, exist_ok=True)
    src, out = Source(args[0]), Path(args[1])
    out.mkdir(parents=True, exist_ok=True)
    cache = {}
    for rid, size, background, names in src.strips:
        pics = []
        for name in names:
            if (name, size) not in cache:
                cache[name, size] = render(src.shapes(name, size / DESIGN), size)
            pics.append(cache[name, size])
        w, h, px = strip_pixels(pics, size, background)
        data = encode(w, h, px)
        (out / f"img{rid}.bmpc").write_bytes(data)
        if show:
            preview(show / f"img{rid}.png", w, h, px, background)
    (out / "bmpc_vectors.bin").write_bytes(vectors())


if __name__ == "__main__":
    main()
