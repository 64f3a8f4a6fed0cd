#!/usr/bin/env python3
"""The installed package as another program sees it.

Writes the release archive of the build (scripts/package) and unpacks it in
a fresh folder (the package must not remember where it was installed),
copies examples/ out of the source tree, configures and builds it against
the unpacked tree with the cross toolchain, and runs its programs under
Wine, checking their output: one program on VEZARE.DLL and one linked with
the static library alone, which carries the library's resources itself.

Usage: install_test.py CMAKE BUILD-DIR SOURCE-DIR TOOLCHAIN-FILE
"""
import json
from datetime import datetime
import os
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAILED: {what}", flush=True)
    return ok


def run(args, **kw):
    print("+", " ".join(str(a) for a in args), flush=True)
    return subprocess.run([str(a) for a in args], check=True, **kw)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def wine(build, program, *args, lc_all="en_US.UTF-8"):
    """Runs a program under the build's Wine, in its own folder (families
    writes a scratch file there); result: exit code and lines."""
    env = dict(os.environ, LC_ALL=lc_all)
    r = subprocess.run([str(build / "wine-run"), windows_path(program), *args], env=env, cwd=program.parent,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    # The shell of wine-run warns when the host lacks the locale; Wine does not need it.
    for line in r.stderr.decode("latin-1").splitlines():
        if "setlocale" not in line:
            print(line, file=sys.stderr)
    text = r.stdout.decode("latin-1")
    if text:
        check(text.endswith("\r\n") and not re.search(r"(?<!\r)\n", text),
              f"{program.name}: every line ends with CR LF")
    return r.returncode, text.split("\r\n")[:-1]


def compare(name, got, expected):
    """Lines against expected lines; an expected line may be a compiled regex."""
    ok = len(got) == len(expected)
    for i, (g, e) in enumerate(zip(got, expected)):
        matched = e.fullmatch(g) if isinstance(e, re.Pattern) else g == e
        if not matched:
            ok = False
            check(False, f"{name}: line {i + 1}: got {g!r}, expected {e.pattern if isinstance(e, re.Pattern) else e!r}")
    check(len(got) == len(expected), f"{name}: {len(got)} lines, expected {len(expected)}")
    return ok


def main():
    cmake, build, source, toolchain = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4]
    work = build / "install_test"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()

    # ---- the release archive, unpacked elsewhere ------------------------------
    archive = Path(subprocess.run(["bash", str(source / "scripts" / "package"), str(build), str(work / "dist")],
                                  check=True, stdout=subprocess.PIPE, text=True).stdout.strip())
    version = re.search(r'set\(PACKAGE_VERSION "([^"]+)"\)',
                        (build / "package" / "vezare-config-version.cmake").read_text()).group(1)
    check(archive.name == f"vezare-{version}-win32.zip", f"the archive {archive.name} is named with the version")
    with zipfile.ZipFile(archive) as zipped:
        names = zipped.namelist()
        check(all(n.startswith(f"vezare-{version}-win32/") for n in names), "the archive holds one folder")
        zipped.extractall(work / "unpacked")
    prefix = work / "unpacked" / f"vezare-{version}-win32"
    for f in ("README.txt", "LICENSE", "lib/vezare-resources.o"):
        check((prefix / f).is_file(), f"{f} is in the archive")
    check(version in (prefix / "README.txt").read_text(), "the package's README names its version")
    headers = sorted(p.name for p in (source / "include" / "vezare").glob("*.h"))
    installed = sorted(p.name for p in (prefix / "include" / "vezare").glob("*.h"))
    check(installed == headers, f"installed headers {installed} are the source headers {headers}")
    for f in ("lib/libvezare.dll.a", "lib/libvezare.a", "bin/VEZARE.DLL", "bin/REDURU.EXE",
              "lib/cmake/vezare/vezare-config.cmake", "lib/cmake/vezare/vezare-config-version.cmake"):
        check((prefix / f).is_file(), f"{f} is installed")
    for f in (prefix / "lib" / "cmake" / "vezare").iterdir():
        text = f.read_text()
        for tree in (source, build):
            check(str(tree) not in text, f"{f.name} names no path of {tree}")

    # ---- the examples, built outside the source tree --------------------------
    examples = work / "examples"
    shutil.copytree(source / "examples", examples)
    out = work / "examples-build"
    run([cmake, "-S", examples, "-B", out, "-G", "Ninja", f"-DCMAKE_TOOLCHAIN_FILE={toolchain}",
         f"-DCMAKE_PREFIX_PATH={prefix}", "-DCMAKE_BUILD_TYPE=Release",
         "-DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
        stdout=subprocess.DEVNULL)
    run([cmake, "--build", out], stdout=subprocess.DEVNULL)
    includes = [flag for entry in json.loads((out / "compile_commands.json").read_text())
                for flag in re.findall(r"(?:-I|-isystem\s+)(\S+)", entry["command"])]
    check(includes, "the examples take headers from an include path")
    for flag in includes:
        check(Path(flag).resolve().is_relative_to(prefix), f"include path {flag} lies in the prefix")

    # ---- one call of every family, through the DLL and statically ---------------
    families = [
        "LIB: folder C:\\reports, file march.txt, errno of 2 is 2",
        'RSC: word "\xd6ffnen", image 160 x 16, dialog 20000 found',
        "MEM: block allocated, sum 0, freed with 0",
        'STR: length 9, CRC-16 29B1, edited "COUNT THESE WORDS "',
        "CVT: 4294967295, hex 1F is 31, 1536 bytes are 1.50KB",
        "CON: standard output open",
        "FIO: 22 bytes, 3 lines, the longest 6, deleted with 0",
        "DTR: two days after 2024-02-28 is 240301, packed 5861",
        "IMG: 16 pixels in 14 bytes, decoded unchanged",
        "UNI: U+1F600 is 2 units, D83D DE00",
    ]
    for program, resources in (("families", "VEZARE.DLL"), ("families_static", "the program")):
        code, lines = wine(build, out / f"{program}.exe")
        check(code == 0, f"{program} exits with 0, not {code}")
        compare(program, lines, [f"LIB: resources in {resources}"] + families)

    # ---- the README's ten lines, each way ----------------------------------------
    for program in ("hello", "hello_static"):
        code, lines = wine(build, out / f"{program}.exe")
        check(code == 0, f"{program} exits with 0, not {code}")
        compare(program, lines, ["42 lines in the file"])

    # ---- the folder report, in two user locales -------------------------------
    # Noon UTC is the same day in every time zone Wine may take from the host.
    fixture = work / "fixture"
    files = {"alpha.c": (b"int main;\r\n\r\n", "2024-03-05"),
             "notes/read me.txt": (b"x" * 1536, "2024-03-05"),
             "notes/deep/empty.h": (b"", "2023-12-31")}
    for name, (content, day) in files.items():
        path = fixture / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
        stamp = datetime.fromisoformat(f"{day}T12:00:00+00:00").timestamp()
        os.utime(path, (stamp, stamp))
    # The short date of each locale, day and month with or without a leading zero.
    dates = {"en_US.UTF-8": {"2024-03-05": r"3/5/2024", "2023-12-31": r"12/31/2023"},
             "de_DE.UTF-8": {"2024-03-05": r"0?5\.0?3\.2024", "2023-12-31": r"31\.12\.2023"}}
    for lc_all, date in dates.items():
        code, lines = wine(build, out / "folder_report.exe", windows_path(fixture), lc_all=lc_all)
        check(code == 0, f"folder_report ({lc_all}) exits with 0, not {code}")

        def row(name, size, day):
            return re.compile(re.escape(f"{name:<32}{size:>12}  ") + date[day])
        compare(f"folder_report ({lc_all})", lines, [
            f"Folder {windows_path(fixture)}",
            f"{'File':<32}{'Bytes':>12}  Written",
            row("alpha.c", 13, "2024-03-05"),
            row("notes\\deep\\empty.h", 0, "2023-12-31"),
            row("notes\\read me.txt", 1536, "2024-03-05"),
            "3 files in 3 folders, 1549 bytes",
        ])

    # ---- the folder browser, driven by messages ----------------------------------
    browse = work / "browse"
    for name, size, day in (("alpha.c", 13, "2024-03-05"), ("beta.h", 2048, "2024-01-02"),
                            ("notes/read me.txt", 1536, "2024-03-05")):
        path = browse / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"x" * size)
        stamp = datetime.fromisoformat(f"{day}T12:00:00+00:00").timestamp()
        os.utime(path, (stamp, stamp))
    top = windows_path(browse)
    code, lines = wine(build, out / "folder_browser.exe", "/test", top)
    check(code == 0, f"folder_browser exits with 0, not {code}")
    compare("folder_browser", lines, [
        f"caption: Folder: {top}",
        "files: notes, alpha.c, beta.h",
        "status 0: 2 files, 1 folder, 2061 bytes",
        "status 1: ",
        "by size: notes, beta.h, alpha.c",
        "by size, again: notes, alpha.c, beta.h",
        "by name: notes, alpha.c, beta.h",
        "row: alpha.c | 13 | 3/5/2024",
        "status 0: 2 files, 1 folder, 2061 bytes",
        "status 1: 3 selected, 2061 bytes",
        "status 0: 2 files, 1 folder, 2061 bytes",
        "status 1: 1 selected, 13 bytes",
        "list colour: COLOR_INFOBK",
        f"caption: Folder: {top}\\notes",
        "files: read me.txt",
        "status 0: 1 file, 0 folders, 1536 bytes",
        "status 1: ",
        f"back: Folder: {top}",
        "tip: Settings",
    ])
    # In German: the caption and the tips in the library's German words, the
    # dates in the German format.
    code, lines = wine(build, out / "folder_browser.exe", "/test", top, lc_all="de_DE.UTF-8")
    check(code == 0, f"folder_browser (de_DE) exits with 0, not {code}")
    check(f"caption: Ordner: {top}" in lines, f"folder_browser (de_DE) shows its caption in German: {lines[:1]}")
    check("tip: Einstellungen" in lines, "folder_browser (de_DE) tips in German")
    check(any(re.fullmatch(r"row: alpha\.c \| 13 \| 0?5\.0?3\.2024", line) for line in lines),
          "folder_browser (de_DE) writes dates in the German format")

    missing = windows_path(work / "missing")
    code, lines = wine(build, out / "folder_report.exe", missing)
    check(code == 3, f"folder_report of a missing folder exits with 3 (path not found), not {code}")
    compare("folder_report (missing folder)", lines, [f"cannot read {missing}: error 3"])

    if failures:
        print(f"{len(failures)} checks failed")
        sys.exit(1)
    print("the installed package builds and runs the examples")


main()
