#!/usr/bin/env python3
"""Writes the library's string tables as a resource script.

Usage: make_strings_rc.py STRINGS VERSION_INI OUTPUT

STRINGS is res/strings.txt (UTF-8): "[0xLLLL] name" starts a language, each
line under it is "id text". The languages must be those of the [languages]
list of VERSION_INI (res/version.ini), which also gives the version block's
translations, plus the neutral language 0 for the web address. Every
language must hold every id of the library table (20001-20054), each text
non-empty. Each string is stored with its terminating zero counted in, so
that "Ok" has the count 3. Non-ASCII characters are written as escapes, so
the output is plain ASCII whatever the resource compiler's code page.
"""
import configparser
import re
import sys
from pathlib import Path

FIRST, LAST = 20001, 20054
NEUTRAL_IDS = {20241}


def fail(path, n, message):
    sys.exit(f"{path}:{n}: {message}" if n else f"{path}: {message}")


def read(path):
    langs = {}  # LANGID -> (name, {id: text})
    current = None
    for n, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip()
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        m = re.fullmatch(r"\[(0x[0-9A-Fa-f]{4})\]\s*(.*)", line)
        if m:
            lang = int(m.group(1), 16)
            if lang in langs:
                fail(path, n, f"language {m.group(1)} twice")
            current = langs[lang] = (m.group(2), {})
            continue
        m = re.fullmatch(r"(\d+)\s+(\S.*)", line)
        if not m or current is None:
            fail(path, n, "expected '[0xLLLL] name' or 'id text' under a language")
        sid = int(m.group(1))
        if sid in current[1]:
            fail(path, n, f"id {sid} twice")
        current[1][sid] = m.group(2)
    return langs


def check(path, ini_path, langs):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read(ini_path, encoding="utf-8")
    wanted = {int(k, 16) for k in ini["languages"]}
    have = set(langs) - {0}
    if have != wanted:
        missing = ", ".join(f"0x{x:04X}" for x in sorted(wanted - have))
        extra = ", ".join(f"0x{x:04X}" for x in sorted(have - wanted))
        fail(path, 0, f"languages differ from {ini_path}: missing {missing or '-'}; not listed {extra or '-'}")
    table = set(range(FIRST, LAST + 1))
    for lang, (name, texts) in langs.items():
        ids = set(texts)
        expected = NEUTRAL_IDS if lang == 0 else table
        if ids != expected:
            fail(path, 0, f"{name} (0x{lang:04X}): ids {sorted(expected - ids)} missing, {sorted(ids - expected)} extra")


def escaped(text):
    out = []
    for ch in text:
        c = ord(ch)
        if c > 0xFFFF:
            c -= 0x10000
            out.append(f"\\x{0xD800 + (c >> 10):04x}\\x{0xDC00 + (c & 0x3FF):04x}")
        elif c >= 0x7F or c < 0x20:
            out.append(f"\\x{c:04x}")
        elif ch == '"':
            out.append('""')
        elif ch == "\\":
            out.append("\\\\")
        else:
            out.append(ch)
    return "".join(out)


def main():
    source, ini, output = sys.argv[1:4]
    langs = read(source)
    check(source, ini, langs)
    lines = ["/* The library's string tables. Generated at build time by",
             " * scripts/make_strings_rc.py from res/strings.txt: edit that file. */", ""]
    for lang in sorted(langs):
        name, texts = langs[lang]
        lines += [f"/* {name} */", f"LANGUAGE 0x{lang & 0x3FF:02X}, 0x{lang >> 10:02X}", "STRINGTABLE", "BEGIN"]
        lines += [f'    {sid} L"{escaped(texts[sid])}\\0"' for sid in sorted(texts)]
        lines += ["END", ""]
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_text("\n".join(lines), encoding="ascii")


main()
