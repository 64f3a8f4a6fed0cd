#!/usr/bin/env python3
"""Writes the library's dialog templates in extended form.

Usage: make_dialogs.py SOURCE OUT_DIR

SOURCE is res/dialogs.txt (see its head); every dialog becomes
OUT_DIR/dlg<id>.bin, which res/library.rc takes in as an RT_DIALOG resource.
Written here rather than by the resource compiler, which would store the
class names in upper case.
"""
import struct
import sys
from pathlib import Path

STYLES = {
    "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_VISIBLE": 0x10000000, "WS_CLIPSIBLINGS": 0x04000000,
    "WS_CAPTION": 0x00C00000, "WS_BORDER": 0x00800000, "WS_SYSMENU": 0x00080000, "WS_TABSTOP": 0x00010000,
    "DS_MODALFRAME": 0x80, "DS_SETFONT": 0x40, "DS_3DLOOK": 0x4, "DS_CONTROL": 0x400, "DS_CENTER": 0x800,
    "SS_LEFT": 0x0, "SS_CENTER": 0x1, "SS_RIGHT": 0x2, "SS_NOTIFY": 0x100,
    "BS_PUSHBUTTON": 0x0, "BS_DEFPUSHBUTTON": 0x1, "BS_AUTOCHECKBOX": 0x3, "BS_AUTORADIOBUTTON": 0x9,
}
ATOMS = {"button": 0x80, "edit": 0x81, "static": 0x82, "listbox": 0x83, "scrollbar": 0x84, "combobox": 0x85}


def sz(text):
    return text.encode("utf-16-le") + b"\0\0"


def style(text):
    value = 0
    for name in text.split("|"):
        if name not in STYLES:
            raise ValueError(f"unknown style {name}")
        value |= STYLES[name]
    return value


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def template(d):
    s = d["style"] | (STYLES["DS_SETFONT"] if "font" in d else 0)
    out = struct.pack("<HHIIIHhhhh", 1, 0xFFFF, 0, 0, s, len(d["controls"]), 0, 0, d["cx"], d["cy"])
    out += b"\0\0" + b"\0\0" + sz(d.get("caption", ""))  # no menu, the dialog class
    if "font" in d:
        points, face = d["font"]
        out += struct.pack("<HHBB", points, 400, 0, 1) + sz(face)  # weight, not italic, default charset
    for cid, cls, x, y, cx, cy, cstyle, text in d["controls"]:
        out = pad4(out) + struct.pack("<IIIhhhhI", 0, 0, cstyle, x, y, cx, cy, cid)
        atom = ATOMS.get(cls.lower())
        out += struct.pack("<HH", 0xFFFF, atom) if atom else sz(cls)
        out += sz(text) + b"\0\0"  # no creation data
    return out


def main():
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    dialogs, d = [], None
    for n, raw in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        try:
            if words[0] == "dialog":
                d = {"id": int(words[1]), "cx": int(words[2]), "cy": int(words[3]), "style": style(words[4]),
                     "controls": []}
                dialogs.append(d)
            elif d is None:
                raise ValueError("a dialog line must come first")
            elif words[0] == "caption":
                d["caption"] = raw.split(None, 1)[1].strip()
            elif words[0] == "font":
                d["font"] = (int(words[1]), raw.split(None, 2)[2].strip())
            elif words[0] == "control":
                text = raw.split(None, 8)[8].strip() if len(words) > 8 else ""
                d["controls"].append((int(words[1]), words[2], *map(int, words[3:7]), style(words[7]), text))
            else:
                raise ValueError(f"unknown statement {words[0]}")
        except (ValueError, IndexError) as e:
            sys.exit(f"{source}:{n}: {e}")
    out.mkdir(parents=True, exist_ok=True)
    for d in dialogs:
        (out / f"dlg{d['id']}.bin").write_bytes(template(d))


main()
