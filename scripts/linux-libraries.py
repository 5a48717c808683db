#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the one-file Linux program may need of the system, and the Debian package
dependencies that follow from it, for a folder that scripts/build-linux.sh made (the test
command runs the checks):

    linux-libraries.py check FOLDER PROCESSOR
    linux-libraries.py depends FOLDER PROCESSOR [--why]
    linux-libraries.py check-deb DEB PROCESSOR

check fails unless kestrune is FOLDER's only program file, built for PROCESSOR (x86_64 or
arm64) and hardened (PIE, read-only relocations bound at start, stack protector, fortified
functions), and everything it takes of the system, the oldest systems it is for have
(Debian 10's versions; UOS 20 and Deepin 20 have the same):
- only the system's libraries: glibc's, libX11, libxcb with libxcb's own extension
  libraries, xkbcommon, fontconfig, freetype and D-Bus; Qt, the xcb-util libraries and the
  C++ runtime are linked in;
- only what linux-imports.txt beside this script lists: of the libraries that version their
  symbols, no newer symbol version than it allows, and of those that do not, only the
  functions it names, each with the first version that has it. No line may be newer than
  the oldest systems' libraries. Each line is checked against the symbols file of the
  library's Debian package where it is installed (dpkg keeps it as
  /var/lib/dpkg/info/PACKAGE:ARCH.symbols): an import not listed fails, with the line to
  add and its evidence.

depends prints the Depends of a Debian package of the program: the package of each system
library it needs, as Debian names library packages (libfoo.so.1 in libfoo1, glibc's in
libc6), each with the lower bound that linux-imports.txt gives the program's imports from
it: the newest version those need, with the epoch of the package's versions as installed
here. With --why, each with the line behind its bound. check-deb fails unless DEB's Depends
is exactly that, for the program DEB holds, and its members are compressed as Debian 10's dpkg
reads them (gzip or xz, not zstd)."""

import fnmatch
import re
import subprocess
import sys
import tempfile
from pathlib import Path

MACHINES = {"x86_64": "Advanced Micro Devices X86-64", "arm64": "AArch64"}
GLIBC = ["ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1", "libc.so.6", "libm.so.6",
         "libpthread.so.0", "libdl.so.2", "librt.so.1"]
XCB_EXTENSIONS = [f"libxcb-{extension}.so.*" for extension in (
    "composite", "damage", "dbe", "dpms", "dri2", "dri3", "glx", "present", "randr", "record",
    "render", "res", "screensaver", "shape", "shm", "sync", "xf86dri", "xfixes", "xinerama",
    "xinput", "xkb", "xtest", "xv", "xvmc")]
# The oldest version of each system library that the program is for, by its soname.
OLDEST = {
    **{soname: ("glibc", "2.28") for soname in GLIBC},
    "libxkbcommon.so.0": ("xkbcommon", "0.8.0"),
    "libxkbcommon-x11.so.0": ("xkbcommon", "0.8.0"),
    "libdbus-1.so.3": ("libdbus", "1.12.16"),
    "libfreetype.so.6": ("FreeType", "2.9.1"),
    "libfontconfig.so.1": ("fontconfig", "2.13.1"),
    "libX11.so.6": ("libX11", "1.6.7"),
    "libX11-xcb.so.1": ("libX11", "1.6.7"),
    "libxcb.so.1": ("libxcb", "1.13"),
    **{pattern: ("libxcb", "1.13") for pattern in XCB_EXTENSIONS},
}
DEBIAN_ARCHITECTURES = {"x86_64": "amd64", "arm64": "arm64"}
IMPORTS = Path(__file__).with_name("linux-imports.txt")
SYMBOLS = Path("/var/lib/dpkg/info")


def oldest(soname):
    """The library's name and the oldest version the program is for, or None."""
    return next((bound for pattern, bound in OLDEST.items()
                 if fnmatch.fnmatchcase(soname, pattern)), None)


def number(text):
    """A version's numbers: "2:1.6.7-1" is (1, 6, 7), "V_0.8.0" (0, 8, 0), "1_3" (1, 3)."""
    upstream = re.sub(r"^\d+:", "", text).split("-")[0].split("~")[0]
    return tuple(int(part) for part in re.findall(r"\d+", upstream))


def symbol_version_parts(name):
    """A symbol version's family and number: GLIBC_2.28 is ("GLIBC", (2, 28))."""
    match = re.fullmatch(r"([A-Z]+)_([\d._]+)", name)
    return (match.group(1), number(match.group(2))) if match else (name, None)


def readelf(*arguments):
    return subprocess.run(["readelf", "-W", *arguments], check=True, capture_output=True,
                          text=True).stdout


def is_elf(path):
    with open(path, "rb") as file:
        return file.read(4) == b"\x7fELF"


def needed_libraries(dynamic):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", dynamic)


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


class Policy:
    """linux-imports.txt: the functions {name: (soname, version)} and the symbol versions
    {soname: (symbol version, version)} the program may import, and each line by what it
    is about."""

    def __init__(self):
        self.functions, self.symbol_versions, self.lines = {}, {}, {}
        for line in IMPORTS.read_text(encoding="utf-8").splitlines():
            line = line.split("#")[0].strip()
            if not line:
                continue
            soname, name, version = line.split()
            if name.startswith("@"):
                self.symbol_versions[soname] = (name[1:], version)
            else:
                self.functions[name] = (soname, version)
            self.lines[soname, name] = line

    def allows(self, soname, symbol_version):
        """Whether the program may ask soname for symbol_version."""
        allowed = self.symbol_versions.get(soname)
        if allowed is None:
            return False
        family, newest = symbol_version_parts(allowed[0])
        asked_family, asked = symbol_version_parts(symbol_version)
        return asked is not None and asked_family == family and asked <= newest


def debian_symbols():
    """What the installed packages' symbols files say: {soname: {symbol: version}}, each
    symbol both with its symbol version (name@VERSION) and without."""
    known = {}
    for path in sorted(SYMBOLS.glob("*.symbols")):
        symbols = None
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            if line and not line[0].isspace() and line[0] not in "|*#":
                symbols = known.setdefault(line.split()[0], {})
            elif symbols is not None and line.startswith(" "):
                fields = line.split()
                if len(fields) >= 2:
                    symbols[fields[0]] = fields[1]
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


def policy_failures(policy, known):
    """linux-imports.txt's own lines against the oldest systems and the symbols files."""
    failures = []
    for soname, (symbol_version, version) in sorted(policy.symbol_versions.items()):
        library, oldest_version = oldest(soname) or (soname, None)
        if oldest_version is None:
            failures.append(f"{IMPORTS.name}: {soname} is not a library of the system's")
        elif number(version) > number(oldest_version):
            failures.append(f"{IMPORTS.name}: {symbol_version} is in {library} {version},"
                            f" newer than {oldest_version}")
        # A symbol version newer than the program asks for is a limit, not a fact to check.
        said = known.get(soname, {}).get(f"{symbol_version}@{symbol_version}")
        if said is not None and number(said) != number(version):
            failures.append(f"{IMPORTS.name}: {symbol_version} of {soname} since {version},"
                            f" where its Debian symbols file says {number_text(said)}")
    for name, (soname, version) in sorted(policy.functions.items()):
        library, oldest_version = oldest(soname) or (soname, None)
        if oldest_version is None or soname in policy.symbol_versions:
            failures.append(f"{IMPORTS.name}: {soname} is not a library of the system's that"
                            " does not version its symbols")
        elif number(version) > number(oldest_version):
            failures.append(f"{IMPORTS.name}: {name} is in {library} {version}, newer than"
                            f" {oldest_version}")
        said = known.get(soname, {}).get(name)
        if soname in known and (said is None or number(said) != number(version)):
            failures.append(f"{IMPORTS.name}: {name} of {soname} since {version}, where its"
                            f" Debian symbols file says {said or 'nothing of it'}")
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

    policy, known = Policy(), debian_symbols()
    dynamic = readelf("-d", str(program))
    needed = needed_libraries(dynamic)
    for soname in needed:
        if not oldest(soname):
            failures.append(f"kestrune needs {soname}, which is not the system's")
    needs = version_needs(program)
    for soname, versions in needs.items():
        for version in sorted(versions):
            if not policy.allows(soname, version):
                allowed = policy.symbol_versions.get(soname)
                failures.append(f"kestrune needs {version} of {soname}, where {IMPORTS.name}"
                                " allows " + (f"{allowed[0]} at most" if allowed else "none"))

    imported = imports(program)
    for name, version in sorted(imported, key=lambda item: (item[0], item[1] or "")):
        if version is None:
            continue
        # A function newer than its symbol version's line, in a library that versions its
        # symbols.
        for soname in (soname for soname, versions in needs.items() if version in versions):
            said = known.get(soname, {}).get(f"{name}@{version}")
            allowed = policy.symbol_versions.get(soname)
            if said and allowed and number(said) > number(allowed[1]):
                failures.append(f"kestrune imports {name}@{version}, in {soname} since"
                                f" {number_text(said)} as its Debian symbols file says, newer"
                                f" than {IMPORTS.name}'s {allowed[1]}")
    unversioned = sorted(name for name, version in imported if version is None)
    for name in unversioned:
        if name in policy.functions:
            continue
        evidence = [(soname, version) for soname, symbols in known.items()
                    for symbol, version in symbols.items()
                    if symbol == name and oldest(soname)]
        hint = "".join(f"; its Debian symbols file: {soname} {name} {number_text(version)}"
                       for soname, version in evidence)
        failures.append(f"kestrune imports {name}, which {IMPORTS.name} does not list{hint}")
    failures += policy_failures(policy, known)
    failures += hardening(program, dynamic, imported)

    report(failures)
    print(f"ok: {program} for {processor}: {len(needed)} system libraries, {len(unversioned)}"
          f" unversioned imports, each in the oldest systems' libraries")


def report(failures):
    for failure in dict.fromkeys(failures):
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)


def debian_package(soname):
    """The Debian package of a library, by Debian's naming of library packages."""
    if soname in GLIBC:
        return "libc6"
    name, _, major = soname.partition(".so.")
    name = name.lower()
    return f"{name}-{major}" if name[-1].isdigit() else f"{name}{major}"


def epoch(package, processor):
    """The epoch of the package's versions ("2:" for libx11-6), as installed here."""
    query = subprocess.run(["dpkg-query", "-W", "-f=${Version}",
                            f"{package}:{DEBIAN_ARCHITECTURES[processor]}"],
                           capture_output=True, text=True)
    if query.returncode != 0 or not query.stdout:
        sys.exit(f"linux-libraries.py: {package} for {processor} is not installed here, whose"
                 " versions' epoch a bound takes")
    match = re.match(r"\d+:", query.stdout)
    return match.group(0) if match else ""


def dependencies(program, processor):
    """{package: (lower bound or None, the linux-imports.txt line behind it)}."""
    policy = Policy()
    found = {}

    def needs(soname, version, line):
        package = debian_package(soname)
        bound = version if any(number(version)) else None
        current = found.get(package)
        if current is None or bound and (current[0] is None or
                                         number(bound) > number(current[0])):
            found[package] = (bound, line if bound else None)

    for soname in needed_libraries(readelf("-d", str(program))):
        needs(soname, "0", None)
    for soname in version_needs(program):
        if soname in policy.symbol_versions:
            symbol_version, version = policy.symbol_versions[soname]
            needs(soname, version, policy.lines[soname, "@" + symbol_version])
    for name, version in imports(program):
        if version is None and name in policy.functions:
            soname, first = policy.functions[name]
            needs(soname, first, policy.lines[soname, name])
    return {package: (bound and epoch(package, processor) + bound, line)
            for package, (bound, line) in sorted(found.items())}


def entry(package, bound):
    return f"{package} (>= {bound})" if bound else package


def depends(folder, processor, why):
    found = dependencies(folder / "kestrune", processor)
    if why:
        for package, (bound, line) in found.items():
            print(f"{entry(package, bound)}: "
                  f"{line or 'no bound: every version has what it imports'}")
    else:
        print(", ".join(entry(package, bound) for package, (bound, _) in found.items()))


def check_deb(deb, processor):
    failures = []
    members = subprocess.run(["ar", "t", str(deb)], check=True, capture_output=True,
                             text=True).stdout.split()
    if not re.fullmatch(r"debian-binary control\.tar\.(gz|xz) data\.tar\.(gz|xz)",
                        " ".join(members)):
        failures.append(f"the package's members are {' '.join(members)}: Debian 10's dpkg"
                        " reads control and data compressed with gzip or xz")
        report(failures)
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["dpkg-deb", "-x", str(deb), work], check=True)
        found = dependencies(Path(work, "usr/lib/kestrune/kestrune"), processor)
    field = subprocess.run(["dpkg-deb", "-f", str(deb), "Depends"], check=True,
                           capture_output=True, text=True).stdout.strip()
    given = {}
    for item in filter(None, (part.strip() for part in field.split(","))):
        match = re.fullmatch(r"([a-z0-9][a-z0-9.+-]*)(?: \(>= ([^)]+)\))?", item)
        if not match:
            failures.append(f"Depends has {item}, which no library the program needs justifies")
            continue
        given[match.group(1)] = match.group(2)
    for package, bound in given.items():
        if package not in found:
            failures.append(f"Depends has {entry(package, bound)}, which the program needs no"
                            " library of")
        elif bound != found[package][0]:
            wanted, line = found[package]
            failures.append(f"Depends has {entry(package, bound)}, where {IMPORTS.name}"
                            f" justifies {entry(package, wanted)}"
                            + (f" ({line})" if line else ""))
    for package, (bound, _) in found.items():
        if package not in given:
            failures.append(f"Depends lacks {entry(package, bound)}, a library the program needs")
    report(failures)
    print(f"ok: {deb}: members that Debian 10's dpkg reads; each of its {len(given)}"
          f" dependencies as {IMPORTS.name} has it")


def number_text(version):
    return ".".join(map(str, number(version)))


def main():
    arguments = sys.argv[1:]
    why = "--why" in arguments
    arguments = [argument for argument in arguments if argument != "--why"]
    if len(arguments) == 3 and arguments[2] in MACHINES:
        command, path, processor = arguments
        if command == "check" and not why:
            return check(Path(path), processor)
        if command == "depends":
            return depends(Path(path), processor, why)
        if command == "check-deb" and not why:
            return check_deb(Path(path), processor)
    sys.exit("usage: linux-libraries.py check FOLDER x86_64|arm64\n"
             "       linux-libraries.py depends FOLDER x86_64|arm64 [--why]\n"
             "       linux-libraries.py check-deb DEB x86_64|arm64")


if __name__ == "__main__":
    main()
