#!/usr/bin/env python3
"""Builds the module-definition file from the export lists.

Each lib/exports/*.exports file lists exports one a line: NAME@bytes for a
__stdcall operation, NAME alone for a __cdecl one. The .def maps each
undecorated name to its decorated symbol, so an argument count that differs
from the declaration leaves the symbol undefined and the link fails.

The lists are also checked against the family headers: every operation
declared there is listed and every listed one is declared, with the same
calling convention. A second output, a C++ include, names every export for
the test that reads the export tables of the built products.
"""
import re
import sys
from pathlib import Path

DECL = re.compile(r"VZ_EXPORT\b[^;{]*?\b(VZ_CALL|VZ_CDECL)\s+([A-Z][A-Z0-9_]*)\s*\(", re.S)


def main():
    args = sys.argv[1:]
    out_def, out_inc = Path(args[0]), Path(args[1])
    root = Path(args[2])
    lists = sorted((root / "lib" / "exports").glob("*.exports"))
    headers = sorted((root / "include" / "vezare").glob("*.h"))

    listed = {}
    errors = []
    for f in lists:
        for n, line in enumerate(f.read_text().splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.fullmatch(r"([A-Z][A-Z0-9_]*)(?:@(\d+))?", line)
            if not m:
                errors.append(f"{f}:{n}: cannot read '{line}'")
                continue
            name, size = m.group(1), m.group(2)
            if name in listed:
                errors.append(f"{f}:{n}: {name} listed twice")
            listed[name] = size

    declared = {}
    for h in headers:
        for m in DECL.finditer(h.read_text()):
            declared[m.group(2)] = m.group(1)

    for name, conv in declared.items():
        if name not in listed:
            errors.append(f"{name}: declared but not in an export list")
        elif (conv == "VZ_CDECL") != (listed[name] is None):
            errors.append(f"{name}: calling convention differs between header and export list")
    for name in listed:
        if name not in declared:
            errors.append(f"{name}: listed but declared in no header")
    if errors:
        sys.stderr.write("\n".join(errors) + "\n")
        sys.exit(1)

    names = sorted(listed)
    text = "EXPORTS\n" + "".join(
        f"    {n}={n}@{listed[n]}\n" if listed[n] is not None else f"    {n}\n" for n in names)
    inc = "".join(f'"{n}",\n' for n in names)
    for path, content in ((out_def, text), (out_inc, inc)):
        if not path.exists() or path.read_text() != content:
            path.write_text(content)


main()
