#!/usr/bin/env python3
"""Writes the library's message table as a binary message-table resource.

Usage: make_messages.py SOURCE OUTPUT

SOURCE is res/messages.txt: lines "id form text" (see its head). OUTPUT is
the resource's bytes: a 32-bit block count; per block the lowest id, the
highest id and the offset of its first entry; then the entries, each a 16-bit
length (header included, a multiple of 4), 16-bit flags (1 UTF-16, 0 narrow)
and the zero-terminated text padded with zeros.
"""
import re
import struct
import sys
from pathlib import Path


def entry(form, text):
    if form == "narrow":
        if not text.isascii():
            raise ValueError("a narrow text must be ASCII")
        data, flags = (text + "\r\n").encode("ascii") + b"\0", 0
    else:
        data, flags = (text + "\r\n").encode("utf-16-le") + b"\0\0", 1
    data += b"\0" * (-len(data) % 4)
    if len(data) + 4 > 0xFFFF:
        raise ValueError("text too long")
    return struct.pack("<HH", len(data) + 4, flags) + data


def main():
    source, output = sys.argv[1:3]
    messages = {}
    for n, raw in enumerate(Path(source).read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        m = re.fullmatch(r"(0x[0-9A-Fa-f]{1,8})\s+(narrow|wide)\s+(\S.*)", raw.rstrip())
        try:
            if not m:
                raise ValueError("expected 'id narrow|wide text'")
            mid = int(m.group(1), 16)
            if mid in messages:
                raise ValueError(f"id {m.group(1)} twice")
            messages[mid] = entry(m.group(2), m.group(3))
        except ValueError as e:
            sys.exit(f"{source}:{n}: {e}")
    blocks = []  # [low, high]
    for mid in sorted(messages):
        if blocks and blocks[-1][1] + 1 == mid:
            blocks[-1][1] = mid
        else:
            blocks.append([mid, mid])
    offset = 4 + 12 * len(blocks)
    head, body = struct.pack("<I", len(blocks)), b""
    for low, high in blocks:
        head += struct.pack("<III", low, high, offset + len(body))
        body += b"".join(messages[i] for i in range(low, high + 1))
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_bytes(head + body)


main()
