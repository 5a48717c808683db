#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Which libraries the portable Linux folder carries and which it leaves to the system,
by rule, for scripts/build-linux.sh (collect) and the test command (check).

    linux-libraries.py collect DIR... -- FILE...
        prints the path of each library FILEs need, directly or through another, that the
        folder carries, found in the first DIR that has it; fails on a library that is
        neither carried nor the system's
    linux-libraries.py check FOLDER
        fails unless every program file in FOLDER finds each library it needs in the folder,
        through its own run path, or leaves it to the system; the folder's lib/ holds only
        carried libraries; nothing needs a newer glibc or libstdc++ than the oldest system
        the folder is for; and the program was built against the folder's own Qt

The rules: the folder carries Qt and the xcb-util libraries its xcb platform plugin needs,
which a desktop without Qt programs may lack. It leaves to the system what every X11
desktop has: glibc, libstdc++ and libgcc, libX11, libxcb with libxcb's own extension
libraries, xkbcommon, fontconfig, freetype and D-Bus."""

import fnmatch
import re
import subprocess
import sys
from pathlib import Path

CARRIED = [
    "libQt6*.so.6",
    # the xcb-util family
    "libxcb-cursor.so.0", "libxcb-icccm.so.4", "libxcb-image.so.0", "libxcb-keysyms.so.1",
    "libxcb-render-util.so.0", "libxcb-util.so.1",
]
SYSTEM = [
    # glibc
    "ld-linux-x86-64.so.2", "libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2",
    "librt.so.1",
    # the compiler's runtime
    "libstdc++.so.6", "libgcc_s.so.1",
    # X11 and xcb, with xcb's own extensions (libxcb's source package builds each)
    "libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1",
    *(f"libxcb-{extension}.so.*" for extension in (
        "composite", "damage", "dbe", "dpms", "dri2", "dri3", "glx", "present", "randr",
        "record", "render", "res", "screensaver", "shape", "shm", "sync", "xf86dri",
        "xfixes", "xinerama", "xinput", "xkb", "xtest", "xv", "xvmc")),
    "libxkbcommon.so.0", "libxkbcommon-x11.so.0",
    "libfontconfig.so.1", "libfreetype.so.6",
    "libdbus-1.so.3",
]
# The oldest system the folder is for: glibc 2.31 and gcc 10's libstdc++ (Debian 11,
# Ubuntu 20.04).
NEWEST = {"GLIBC": (2, 31), "GLIBCXX": (3, 4, 28), "CXXABI": (1, 3, 12)}


def carried(soname):
    return any(fnmatch.fnmatchcase(soname, pattern) for pattern in CARRIED)


def system(soname):
    return any(fnmatch.fnmatchcase(soname, pattern) for pattern in SYSTEM)


def readelf(*arguments):
    return subprocess.run(["readelf", "-W", *arguments], check=True, capture_output=True,
                          text=True).stdout


def is_elf(path):
    with open(path, "rb") as file:
        return file.read(4) == b"\x7fELF"


def dynamic(path):
    """The libraries PATH needs, and its run path's folders ($ORIGIN made its own)."""
    text = readelf("-d", str(path))
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", text)
    runpath = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", text)
    folders = [Path(entry.replace("$ORIGIN", str(path.parent)).replace("${ORIGIN}",
                                                                        str(path.parent)))
               for line in runpath for entry in line.split(":") if entry]
    return needed, folders


def collect(folders, files):
    found, queue, failures = {}, [Path(file) for file in files], []
    while queue:
        path = queue.pop()
        for soname in dynamic(path)[0]:
            if soname in found or system(soname):
                continue
            if not carried(soname):
                failures.append(f"{path.name} needs {soname}, which is neither carried nor"
                                " the system's")
                continue
            library = next((folder / soname for folder in folders
                            if (folder / soname).exists()), None)
            if library is None:
                failures.append(f"{path.name} needs {soname}, found in none of the folders")
                continue
            found[soname] = library
            queue.append(library)
    for failure in failures:
        print(f"linux-libraries.py: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    for soname in sorted(found):
        print(found[soname])


def version_tuple(text):
    return tuple(int(part) for part in text.split("."))


def check(folder):
    failures = []
    files = sorted(path for path in folder.rglob("*")
                   if path.is_file() and not path.is_symlink() and is_elf(path))
    for library in sorted((folder / "lib").iterdir()):
        if system(library.name) or not carried(library.name):
            failures.append(f"lib/{library.name} is not one the folder carries")
    for path in files:
        name = path.relative_to(folder)
        needed, runpath = dynamic(path)
        for soname in needed:
            if any((where / soname).exists() for where in runpath):
                continue
            if not system(soname):
                failures.append(f"{name} needs {soname}, which it does not find in the folder"
                                " and the system does not provide")
        for library, version in re.findall(r"(GLIBC|GLIBCXX|CXXABI)_([0-9.]+)\b",
                                           readelf("-V", str(path))):
            if version_tuple(version) > NEWEST[library]:
                failures.append(f"{name} needs {library}_{version}, newer than"
                                f" {library}_{'.'.join(map(str, NEWEST[library]))}")
    # Each program built with moc asks Qt Core for the version it was built against.
    core = readelf("-V", str(folder / "lib" / "libQt6Core.so.6"))
    qt = max(re.findall(r"Name: Qt_(6\.\d+)\b", core), key=version_tuple)
    built = re.findall(r"qt_version_tag@Qt_(6\.\d+)",
                       readelf("--dyn-syms", str(folder / "kestrune")))
    if built != [qt]:
        failures.append(f"kestrune was built against Qt {' '.join(built) or 'unknown'}, the"
                        f" folder holds Qt {qt}")
    for failure in dict.fromkeys(failures):
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(f"ok: {len(files)} program files in {folder}, Qt {qt}; each finds its libraries")


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "collect" and "--" in sys.argv:
        split = sys.argv.index("--")
        collect([Path(folder) for folder in sys.argv[2:split]], sys.argv[split + 1:])
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        check(Path(sys.argv[2]))
    else:
        sys.exit("usage: linux-libraries.py collect DIR... -- FILE... | check FOLDER")


if __name__ == "__main__":
    main()
