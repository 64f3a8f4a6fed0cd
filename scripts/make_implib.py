#!/usr/bin/env python3
"""Builds the import library of VEZARE.DLL from the checked export definition.

Usage: make_implib.py DLLTOOL VEZARE.DEF IMPLIB.DEF IMPLIB.A

The build's module-definition file maps every undecorated export to its
symbol (NAME=NAME@bytes for __stdcall, NAME alone for __cdecl). A caller's
compiler refers to a __stdcall operation by its decorated name (_NAME@bytes),
so the import library lists the decorated form and dlltool --kill-at makes
each of them import the undecorated name the DLL exports.
"""
import re
import subprocess
import sys
from pathlib import Path


def main():
    dlltool, def_in, def_out, implib = sys.argv[1:5]
    lines = ['LIBRARY "VEZARE.DLL"', "EXPORTS"]
    for n, line in enumerate(Path(def_in).read_text().splitlines(), 1):
        line = line.strip()
        if not line or line == "EXPORTS":
            continue
        m = re.fullmatch(r"([A-Z][A-Z0-9_]*)(?:=\1(@\d+))?", line)
        if not m:
            sys.exit(f"{def_in}:{n}: cannot read '{line}'")
        lines.append(f"    {m.group(1)}{m.group(2) or ''}")
    Path(def_out).write_text("\n".join(lines) + "\n")
    Path(implib).unlink(missing_ok=True)
    subprocess.run([dlltool, "--kill-at", "--input-def", def_out, "--dllname", "VEZARE.DLL",
                    "--output-lib", implib], check=True)


main()
