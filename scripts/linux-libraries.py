#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the one-file Linux program may need of the system, checked on a folder that
scripts/build-linux.sh made (the test command runs it):

    linux-libraries.py check FOLDER PROCESSOR

It fails unless kestrune is FOLDER's only program file, built for PROCESSOR (x86_64 or
arm64) and hardened (PIE, read-only relocations bound at start, stack protector, fortified
functions), and everything it takes of the system, the oldest systems it is for have
(Debian 10's versions; UOS 20 and Deepin 20 have the same):
- only the system's libraries: glibc's, libX11, libxcb with libxcb's own extension
  libraries, xkbcommon, fontconfig, freetype and D-Bus; Qt, the xcb-util libraries and the
  C++ runtime are linked in;
- of those that version their symbols, no newer version than glibc 2.28, xkbcommon 0.8.0
  and libdbus's LIBDBUS_1_3;
- of those that do not (FreeType 2.9.1, fontconfig 2.13.1, libX11 1.6.7, libxcb 1.13),
  only the functions listed in linux-imports.txt beside this script, each with the first
  version that has it, which must be no newer. Each line is checked against the symbols
  file of the library's Debian package where it is installed (dpkg keeps it as
  /var/lib/dpkg/info/PACKAGE:ARCH.symbols): an import not listed fails, with the line to
  add and its evidence."""

import fnmatch
import re
import subprocess
import sys
from pathlib import Path

MACHINES = {"x86_64": "Advanced Micro Devices X86-64", "arm64": "AArch64"}
GLIBC = ["ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1", "libc.so.6", "libm.so.6",
         "libpthread.so.0", "libdl.so.2", "librt.so.1"]
XCB_EXTENSIONS = [f"libxcb-{extension}.so.*" for extension in (
    "composite", "damage", "dbe", "dpms", "dri2", "dri3", "glx", "present", "randr", "record",
    "render", "res", "screensaver", "shape", "shm", "sync", "xf86dri", "xfixes", "xinerama",
    "xinput", "xkb", "xtest", "xv", "xvmc")]
# The newest symbol version each library that versions its symbols may be asked for, as a
# version node's name and its number.
VERSIONED = {
    **{soname: ("GLIBC", (2, 28)) for soname in GLIBC},
    "libxkbcommon.so.0": ("V", (0, 8, 0)),
    "libxkbcommon-x11.so.0": ("V", (0, 8, 0)),
    "libdbus-1.so.3": ("LIBDBUS", (1, 3)),
}
# The oldest version of each library that does not, by its soname.
UNVERSIONED = {
    "libfreetype.so.6": ("FreeType", "2.9.1"),
    "libfontconfig.so.1": ("fontconfig", "2.13.1"),
    "libX11.so.6": ("libX11", "1.6.7"),
    "libX11-xcb.so.1": ("libX11", "1.6.7"),
    "libxcb.so.1": ("libxcb", "1.13"),
    **{pattern: ("libxcb", "1.13") for pattern in XCB_EXTENSIONS},
}
IMPORTS = Path(__file__).with_name("linux-imports.txt")
SYMBOLS = Path("/var/lib/dpkg/info")


def unversioned_bound(soname):
    return next((bound for pattern, bound in UNVERSIONED.items()
                 if fnmatch.fnmatchcase(soname, pattern)), None)


def number(text):
    """A version's numbers: "2:1.6.7-1" is (1, 6, 7), "V_0.8.0" (0, 8, 0), "1_3" (1, 3)."""
    upstream = re.sub(r"^\d+:", "", text).split("-")[0].split("~")[0]
    return tuple(int(part) for part in re.findall(r"\d+", upstream))


def readelf(*arguments):
    return subprocess.run(["readelf", "-W", *arguments], check=True, capture_output=True,
                          text=True).stdout


def is_elf(path):
    with open(path, "rb") as file:
        return file.read(4) == b"\x7fELF"


def version_needs(program):
    """Each library the program asks for symbol versions, with those versions."""
    needs, library = {}, None
    for line in readelf("-V", str(program)).splitlines():
        match = re.search(r"File: (\S+)", line)
        if match:
            library = needs.setdefault(match.group(1), set())
        match = re.search(r"Name: (\S+)", line)
        if match and library is not None and "File:" not in line:
            library.add(match.group(1))
    return needs


def imports(program):
    """The functions and objects the program imports: (name, version or None), weak ones
    left out (a missing one is null, never a failure to start)."""
    found = set()
    for line in readelf("--dyn-syms", str(program)).splitlines():
        fields = line.split()
        if len(fields) < 8 or fields[6] != "UND" or fields[4] == "WEAK" or not fields[7]:
            continue
        name, _, version = fields[7].partition("@")
        found.add((name, version.split(" ")[0] or None))
    return found


def listed_imports():
    """linux-imports.txt: {function: (soname, version)}."""
    listed = {}
    for line in IMPORTS.read_text(encoding="utf-8").splitlines():
        line = line.split("#")[0].strip()
        if line:
            soname, function, version = line.split()
            listed[function] = (soname, version)
    return listed


def debian_symbols():
    """What the installed packages' symbols files say: {soname: {symbol: version}}."""
    known = {}
    for path in sorted(SYMBOLS.glob("*.symbols")):
        symbols = None
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            if line and not line[0].isspace() and line[0] not in "|*#":
                symbols = known.setdefault(line.split()[0], {})
            elif symbols is not None and line.startswith(" "):
                fields = line.split()
                if len(fields) >= 2:
                    symbols[fields[0].split("@")[0]] = fields[1]
    return known


def hardening(program, dynamic, imported):
    failures = []
    headers = readelf("-h", "-l", str(program))
    if "DYN (" not in headers or not re.search(r"FLAGS_1\).*\bPIE\b", dynamic):
        failures.append("kestrune is not a position-independent executable")
    if "GNU_RELRO" not in headers or not re.search(r"\(FLAGS(_1)?\).*\bNOW\b", dynamic):
        failures.append("kestrune's relocations are not read-only and bound at start")
    names = {name for name, _ in imported}
    if "__stack_chk_fail" not in names:
        failures.append("kestrune has no stack protector")
    if not any(name.startswith("__") and name.endswith("_chk") for name in names - {
            "__stack_chk_fail"}):
        failures.append("kestrune calls no fortified function")
    return failures


def check(folder, processor):
    failures = []
    program = folder / "kestrune"
    for path in sorted(folder.rglob("*")):
        if path.is_file() and path != program and is_elf(path):
            failures.append(f"{path.relative_to(folder)}: the folder's only program file is"
                            " kestrune")
    if MACHINES[processor] not in readelf("-h", str(program)):
        failures.append(f"kestrune is not a program for {processor}")

    dynamic = readelf("-d", str(program))
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", dynamic)
    for soname in needed:
        if soname not in VERSIONED and not unversioned_bound(soname):
            failures.append(f"kestrune needs {soname}, which is not the system's")
    for soname, versions in version_needs(program).items():
        node, newest = VERSIONED.get(soname, (None, None))
        for version in sorted(versions):
            if node is None or not version.startswith(node + "_") or \
                    not re.fullmatch(r"[\d._]+", version[len(node) + 1:]) or \
                    number(version[len(node) + 1:]) > newest:
                failures.append(f"kestrune needs {version} of {soname}, which the oldest"
                                " systems it is for lack")

    imported = imports(program)
    listed, known = listed_imports(), debian_symbols()
    unversioned = sorted(name for name, version in imported if version is None)
    for name in unversioned:
        if name in listed:
            continue
        evidence = [(soname, version) for soname, symbols in known.items()
                    for symbol, version in symbols.items()
                    if symbol == name and unversioned_bound(soname)]
        hint = "".join(f"; its Debian symbols file: {soname} {name} {number_text(version)}"
                       for soname, version in evidence)
        failures.append(f"kestrune imports {name}, which {IMPORTS.name} does not list{hint}")
    for name, (soname, version) in sorted(listed.items()):
        library, oldest = unversioned_bound(soname) or (soname, None)
        if oldest is None:
            failures.append(f"{IMPORTS.name}: {soname} is not a library of the system's")
        elif number(version) > number(oldest):
            failures.append(f"{IMPORTS.name}: {name} is in {library} {version}, newer than"
                            f" {oldest}")
        said = known.get(soname, {}).get(name)
        if soname in known and (said is None or number(said) != number(version)):
            failures.append(f"{IMPORTS.name}: {name} of {soname} since {version}, where its"
                            f" Debian symbols file says {said or 'nothing of it'}")
    failures += hardening(program, dynamic, imported)

    for failure in dict.fromkeys(failures):
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(f"ok: {program} for {processor}: {len(needed)} system libraries, {len(unversioned)}"
          f" unversioned imports, each in the oldest systems' libraries")


def number_text(version):
    return ".".join(map(str, number(version)))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "check" and sys.argv[3] in MACHINES:
        check(Path(sys.argv[2]), sys.argv[3])
    else:
        sys.exit("usage: linux-libraries.py check FOLDER x86_64|arm64")


if __name__ == "__main__":
    main()
