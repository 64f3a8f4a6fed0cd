#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the
cases the Wine suite uses: formatter control strings, date pictures and
locale texts, command lines and token records, line-ending mixes, small
character maps, texts and the fonts to show them in, a version resource and
compressed bitmap streams. Files named found-* beside them are inputs that
fuzzing found to fail, kept so that every run replays them.
Usage: make_seeds.py [corpus-dir]"""
import hashlib
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")


def write(target, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, hashlib.sha1(data).hexdigest()[:16]), "wb") as f:
        f.write(data)


# ---- formatter: flags, 16 argument selectors, count, 8 real bytes, control --
FAO = [b"!UL", b"!SL !SW !SB !SQ", b"!XL !XW !XB !XQ", b"!ZB !2ZL !8ZQ", b"!#UL|", b"!#&UL|", b"!-8UL|",
       b"!-10XW|", b"!10XL|", b"!.25RD", b"!0.2RD", b"!5.#RD", b"!1.#RD", b"!RS", b"!-8.1RD|", b"!AZ !AC !AD",
       b"!WZ !WC !WD", b"!270WZ|", b"<!-8AZ>", b"<!5AC>", b"!G", b"!40G", b"!3T|!2\\|!\\", b"!10.45F",
       b"a!F!0.66Fb", b"!UL!<!XL", b"!UL-!<!<!UL", b"!LD!UL", b"!@UB !@UL !@XW !@SW",
       b"!%Czero%1Cone%F", b"!1%Cone%2Ctwo%Emany%F.", b"!-1%Cminus%1Cplus%F", b"!0%C!%!%%1C!%%E!%%F",
       b"!1@%Cone%Eother%F", b"!%Mignored%3Mboth%1Xany%4Nno4%F", b"!%M%1Xodd%FXmas", b"!%M%0FF00Mhigh%F",
       b"!%M%1Xa!%%2Qb", b"!@%M%1Xodd%F", b"!D1 !D2 !D3 !D4", b"!@D1 !@D2", b"!D5 !UL", b"!D6", b"a!D3b!UL",
       b"[!-6XB] !8.3@D1|!UL!<!-4UL|!1%Cone%Eother%F", b"!TLines: !UL, !-4XB, !AZ!\\", b"ok!"]
SEL = bytes([3, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x85, 200, 12, 0x80, 0xFF, 1, 2, 4, 8])
REAL = struct.pack("<d", 1234.5678)
for i, c in enumerate(FAO):
    for flags in (0, 1, 3):
        write("fao", bytes([flags]) + SEL + bytes([16]) + REAL + c)

# ---- date pictures: kind, locale, capacity, record, texts ----------------------
def systemtime(y, mo, dow, d, h, mi, s, ms):
    return struct.pack("<8H", y, mo, dow, d, h, mi, s, ms)


ENGLISH = [b"M/d/yyyy", b"dddd, MMMM dd, yyyy", b"h:mm:ss tt", b"Monday", b"September", b"Sep", b"AM", b"PM"]
JAPANESE = [b"yyyy/MM/dd", b"yyyy\x94N'M\x8c\x8e'd\x93\xfa dddd", b"H:mm:ss", b"\x96\xd8\x97j\x93\xfa",
            b"9\x8c\x8e", b"9", b"\x8c\xdf\x91O", b"\x8c\xdf\x8c\xe3"]
PICTURES = [b"", b"!", b"dd.MM.yyyy", b"d M yy", b"dddd d MMM yyyy", b"MMMM", b"'D' Y h 'de' d", b"H!m",
            b"hh:mm:ss tt", b"H:m:s", b"HH mm ss t", b"\x94N\x93\xfa\x8c\x8e", b"d\x81!M\x88y", b"yyyyyy MMMMM ddddd",
            b"dMydMydMydMydMydMydMydMydMy", b"\x81"]
for i, p in enumerate(PICTURES):
    for kind in range(6):
        texts = JAPANESE if (i + kind) % 2 else ENGLISH
        locale = 0 if texts is JAPANESE else 1
        st = systemtime(2024, 2, 4, 29, 13, 5, 9, 0) if kind % 2 else systemtime(65535, 13, 9, 40, 25, 61, 61, 0)
        write("dtr", bytes([kind, locale, 255 if i % 3 else 9]) + st + b"\0".join([p] + texts))

# ---- command lines and tokens --------------------------------------------------
CMD = [b"", b" lead", b"prog a b", b"prog 'x y' \"q\"", b"prog -/S", b"prog -", b"prog -a=", b"prog -T='it\"",
       b"prog /n=0a1F /m=-12 /x=12z /s='str' /p", b"prog -a = 5", b"  lead", b"a\\b\\c.txt", b"\\", b"dir\\",
       b"*12\t%3\t%-4\t$abc\t$\t", b"%1\t$ab\t*30\t$\t%-2", b"*0\t", b"*-5\t", b"%1x\t", b"$tail",
       "*\u0661\t".encode("utf-16-le") + b"\0\0", "%1\t$x\t*2".encode("utf-16-le") + b"\0\0"]
for c in CMD:
    write("cmd", c + b"\0" + bytes([5]))

# ---- line walkers and the classifier ---------------------------------------------
LINES = [b"", b"a", b"a\r\nb\r\n", b"a\nb\n", b"a\rb\r", b"\r\r\n\n", b"x\0y\r\n\0\0z", b"\xef\xbb\xbfint a;\r\n",
         b"\xff\xfea\0\r\0\n\0b\0", b"\xfe\xff\0a\0\r\0\n", b"\t \r\n", b"last line without end"]
C = [b"/* block */ code;\n// line\n  \t\n/* open\n still */\nx = 1; /* tail */\n", b"/**/\n*/\n/\n",
     b"a\r\n\r\n/*\r\n*/ b\r\n", b"\xef\xbb\xbf// mark\n", b"x\0/* zero */\n"]
ASM = [b"; comment\nmov ax, bx\nCOMMENT ~\ninside\n~ after\nCOMMENT !x! code\n", b"COMMENT\nCOMMENTxx\n"]
for t in LINES:
    write("lines", t)
    write("classify", bytes([7]) + t)
for t in C + ASM:
    write("classify", bytes([3]) + t)
    write("classify", bytes([60]) + t)

# ---- character maps ----------------------------------------------------------------
def format4(segments):
    """segments: (start, end, delta); a last 0xFFFF segment is appended."""
    segments = list(segments) + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    body = b"".join(struct.pack(">H", e) for _, e, _ in segments) + b"\0\0"
    body += b"".join(struct.pack(">H", s) for s, _, _ in segments)
    body += b"".join(struct.pack(">h", d) for _, _, d in segments)
    body += b"\0\0" * n
    search = 2 * (1 << (n.bit_length() - 1))
    head = struct.pack(">7H", 4, 14 + len(body), 0, 2 * n, search, (n.bit_length() - 1), 2 * n - search)
    return head + body


def format4_ranged(start, glyphs):
    n = 2
    ends = struct.pack(">2H", start + len(glyphs) - 1, 0xFFFF)
    starts = struct.pack(">2H", start, 0xFFFF)
    deltas = struct.pack(">2h", 0, 1)
    ranges = struct.pack(">2H", 4, 0)  # the glyph array right after the range offsets
    body = ends + b"\0\0" + starts + deltas + ranges + b"".join(struct.pack(">H", g) for g in glyphs)
    return struct.pack(">7H", 4, 14 + len(body), 0, 2 * n, 4, 1, 0) + body


def format12(groups):
    body = b"".join(struct.pack(">3I", *g) for g in groups)
    return struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups)) + body


def format0():
    return struct.pack(">3H", 0, 262, 0) + bytes(range(256))


def cmap(subtables, encodings=None):
    encodings = encodings or [(3, 1)] * len(subtables)
    offset = 4 + 8 * len(subtables)
    records, data = b"", b""
    for (p, e), t in zip(encodings, subtables):
        records += struct.pack(">HHI", p, e, offset + len(data))
        data += t
    return struct.pack(">HH", 0, len(subtables)) + records + data


write("font", cmap([format4([(0x20, 0x7E, -29), (0x3041, 0x3096, 100)])]))
write("font", cmap([format4_ranged(0x41, [5, 6, 0, 7])]))
write("font", cmap([format12([(0x20, 0x7E, 3), (0x1F600, 0x1F64F, 500), (0x10000, 0x10FFFF, 9)])], [(3, 10)]))
write("font", cmap([format0()], [(3, 0)]))
write("font", cmap([format0(), format4([(0x41, 0x5A, 1)]), format12([(0, 0xFFFFFFFF, 0)])],
                   [(1, 0), (3, 1), (3, 10)]))

# ---- texts and whole fonts for the text analysis under Wine (in-place "uni") --------
# Input: flags, font number, text length in units (16 bits), the UTF-16 text.
# The fonts (uni-fonts/, not mutated: the platform's own font loader is not
# what is fuzzed) are TrueType files with empty glyphs whose family names are
# plain, start with a blank, or are empty.
def table_checksum(b):
    b = b + b"\0" * (-len(b) % 4)
    return sum(struct.unpack(">%dI" % (len(b) // 4), b)) & 0xFFFFFFFF


# Unicode ranges: Latin, Hebrew, Arabic, Thai, private use; code pages 1252,
# 1255, 1256 and 874.
def font_file(family, cmap_table, glyphs=200, ranges=(0x01002801, 1 << 28, 0, 0), code_pages=0x10061):
    name_records, strings = b"", b""
    for nid, text in ((1, family), (2, "Regular"), (4, family), (6, family)):
        raw = text.encode("utf-16-be")
        name_records += struct.pack(">6H", 3, 1, 0x409, nid, len(raw), len(strings))
        strings += raw
    tables = {
        b"head": struct.pack(">IIII2H16x4h2H3h", 0x10000, 0x10000, 0, 0x5F0F3CF5, 3, 1000, 0, -200, 1000, 800,
                             0, 8, 2, 0, 0),
        b"hhea": struct.pack(">I3hH3h3h8xhH", 0x10000, 800, -200, 0, 500, 0, 0, 0, 1, 0, 0, 0, glyphs),
        b"maxp": struct.pack(">IH13H", 0x10000, glyphs, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"hmtx": struct.pack(">HH", 500, 0) * glyphs,
        b"loca": b"\0\0" * (glyphs + 1),
        b"glyf": b"\0" * 4,
        b"name": struct.pack(">3H", 0, 4, 6 + 12 * 4) + name_records + strings,
        b"post": struct.pack(">IIhh5I", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
        b"OS/2": struct.pack(">Hh2Hh10hh10x4I4s3H2hh2HII", 1, 500, 400, 5, 0, *([100] * 8 + [50, 250]), 0,
                             *ranges, b"VZTS", 0x40, 0x20, 0xFFFF, 800, -200, 0, 800, 200, code_pages, 0),
        b"cmap": cmap_table,
    }
    tags = sorted(tables)
    n = len(tags)
    pow2 = 1 << (n.bit_length() - 1)
    out = struct.pack(">IHHHH", 0x10000, n, 16 * pow2, n.bit_length() - 1, 16 * n - 16 * pow2)
    at, body, head_at = 12 + 16 * n, b"", 0
    for t in tags:
        data = tables[t]
        out += t + struct.pack(">III", table_checksum(data), at, len(data))
        if t == b"head":
            head_at = at
        body += data + b"\0" * (-len(data) % 4)
        at += (len(data) + 3) & ~3
    out += body
    adjust = (0xB1B0AFBA - table_checksum(out)) & 0xFFFFFFFF
    return out[:head_at + 8] + struct.pack(">I", adjust) + out[head_at + 12:]


# Latin letters, Hebrew, Arabic and Thai, each range to consecutive glyphs.
UNI_CMAP = cmap([format4([(0x61, 0x7A, 1 - 0x61), (0x5D0, 0x5EA, 27 - 0x5D0), (0x627, 0x64A, 54 - 0x627),
                          (0xE01, 0xE3A, 90 - 0xE01)])])
UNI_TEXTS = ["plain latin", "\u05e9\u05dc\u05d5\u05dd, \u05e2\u05d5\u05dc\u05dd",
             "\u05e9\u05dc\u05d5\u05dd \u0633\u0644\u0627\u0645 abc", "\u0e01\u0e33" * 86,
             "\u0e01\u0e33" * 40, "ab\u4e2dcd\ue7f0", "\ud835\udc00x\ud800", "ab, " * 100]
UNI_FAMILIES = ["VzFuzz", " VzFuzzBlank", ""]
for i, family in enumerate(UNI_FAMILIES):
    d = os.path.join(out, "uni-fonts")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "font%d.ttf" % i), "wb") as f:
        f.write(font_file(family, UNI_CMAP))
for i, text in enumerate(UNI_TEXTS):
    units = text.encode("utf-16-le", "surrogatepass")
    for font in range(len(UNI_FAMILIES)):
        write("uni", bytes([i % 8, font]) + struct.pack("<H", len(units) // 2) + units)

# ---- version resources -------------------------------------------------------------
def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def block(key, value=b"", text=False, children=()):
    """A block: length, value length (units for text), type, key, value, children."""
    vlen = len(value) // 2 if text else len(value)
    body = pad4(struct.pack("<HHH", 0, vlen, 1 if text else 0) + (key + "\0").encode("utf-16-le")) + value
    if children:
        body = pad4(body) + b"".join(pad4(c) for c in children[:-1]) + children[-1]
    return struct.pack("<H", len(body)) + body[2:]


def text(key, s):
    return block(key, (s + "\0").encode("utf-16-le"), True)


fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0x10002, 0x30004, 0x3F, 0, 4, 1, 0, 0, 0)
strings = block("040904B0", children=[text("ProductName", "Product"), text("FileDescription", "Desc"),
                                      text("LegalCopyright", ""), text("CompanyName", "Maker"),
                                      text("Comments", "Notes")])
var = block("VarFileInfo", children=[block("Translation", struct.pack("<HH", 0x409, 1200))])
root = block("VS_VERSION_INFO", fixed, children=[block("StringFileInfo", children=[strings]), var])
write("ver", root)
write("ver", root[:40])
write("ver", block("VS_VERSION_INFO", fixed[:8]))

# ---- compressed bitmaps: pixel count (16 bits), then records ----------------------
BMPC = [struct.pack("<H", 4) + bytes([4, 7]) * 4,
        struct.pack("<H", 3) + bytes([0x83, 1, 2, 3]) * 4,
        struct.pack("<H", 200) + (bytes([127, 0, 73, 9]) * 4),
        struct.pack("<H", 2) + bytes([0x81, 5, 1, 6]) + bytes([2, 0]) * 3,
        b"BM\x02\x00\x01\x00"]
for b in BMPC:
    write("bmpc", b)

# ---- resource layouts: a string block, a message table, dialog templates, icons ----
def counted(s):
    u = s.encode("utf-16-le")
    return struct.pack("<H", len(u) // 2) + u


strings = [counted(s) for s in ["", "First", "", "Zweite \u00e9", "\u65e5\u672c"]] + [b"\0\0"] * 11
write("rsc", b"".join(strings))
write("rsc", counted("only") + b"\xff\xff")


def message(text, wide):
    body = text.encode("utf-16-le" if wide else "cp1252") + (b"\0\0" if wide else b"\0")
    body += b"\0" * (-len(body) % 4)
    return struct.pack("<HH", 4 + len(body), 1 if wide else 0) + body


entries1 = [message("first %1\r\n", False), message("second", True)]
entries2 = [message("far away", True)]
head = 4 + 12 * 2
table = struct.pack("<I", 2) + struct.pack("<3I", 1, 2, head) + \
    struct.pack("<3I", 0x20000000, 0x20000000, head + sum(map(len, entries1)))
write("rsc", table + b"".join(entries1) + b"".join(entries2))


def sz(s):
    return (s + "\0").encode("utf-16-le")


def dialog(extended, controls):
    if extended:
        d = struct.pack("<HHIIIH4h", 1, 0xFFFF, 0, 0, 0x80C800C0 | 0x40, len(controls), 0, 0, 100, 50)
    else:
        d = struct.pack("<IIH4h", 0x80C800C0 | 0x40, 0, len(controls), 0, 0, 100, 50)
    d += b"\0\0" + b"\0\0" + sz("Caption")
    d += struct.pack("<H", 9) + (struct.pack("<HBB", 400, 0, 1) if extended else b"") + sz("Tahoma")
    for cls, text, extra in controls:
        d += b"\0" * (-len(d) % 4)
        if extended:
            d += struct.pack("<III4hI", 0, 0, 0x50000000, 5, 5, 40, 12, 1)
        else:
            d += struct.pack("<II4hH", 0x50000000, 0, 5, 5, 40, 12, 1)
        d += (struct.pack("<HH", 0xFFFF, cls) if isinstance(cls, int) else sz(cls)) + sz(text)
        d += struct.pack("<H", len(extra)) + extra
    return d


for ext in (False, True):
    write("rsc", dialog(ext, [(0x80, "OK", b""), ("Edit", "", b"\1\2"), (0x82, "&Name", b"")]))

bih = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 4, 0, 0, 0, 0, 0, 0)
write("rsc", bih + b"\0" * (16 * 4) + b"\x11" * (8 * 16) + b"\0" * (4 * 16))
write("rsc", b"\x89PNG\r\n\x1a\n" + b"\0" * 16)
