#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks which Windows a portable Windows zip runs on, from the import tables of its files.

Reads the import directory (functions by name and by ordinal) and the delay-load import
directory of every .exe and .dll in the zip, and looks each import up in
windows-imports.tsv beside this script: the first Windows version that has the function.
A DLL the zip ships beside its program (Qt5Core.dll, libstdc++-6.dll, ...) is what Windows
loads for that name, so its imports are satisfied by the zip when it exports them; its own
imports are checked like every other file's.

  imports.py --windows 7 ZIP   fails on every import newer than Windows 7 SP1
  imports.py --report ZIP      prints the latest Windows version each file needs

Both fail on an import the table does not know, so the table stays complete, and with
--machine x86 or x64 on every file built for another processor (a 64-bit DLL in a 32-bit
zip would not load). With --one-file NAME, they fail on every program file in the zip but
the one named so: a program that is one file needs no DLL beside it, and Windows would load
one there in place of its own DLL of that name.
"""
import argparse
import fnmatch
import posixpath
import struct
import sys
import zipfile
from pathlib import Path

# Windows versions, oldest first, as the table names them; 64-bit Windows begins with XP.
# A function the table gives as XP is in every Windows, 32- or 64-bit, that the zips run on.
VERSIONS = ["XP", "Vista", "7", "8", "8.1", "10", "10 1511", "10 1607", "10 1703",
            "10 1709", "10 1803", "10 1809", "10 1903", "10 2004", "11"]


# The COFF header's machine field, by --machine's names.
MACHINES = {"x86": 0x14C, "x64": 0x8664}


class PE:
    """The processor, imports and exports of a PE32 or PE32+ file (a 32- or 64-bit Windows
    .exe or .dll)."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ" or data[self.u32(0x3C):self.u32(0x3C) + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        coff = self.u32(0x3C) + 4
        self.machine = self.u16(coff)
        sections, optional_size = self.u16(coff + 2), self.u16(coff + 16)
        optional = coff + 20
        # The optional header's layout: PE32 has a 4-byte image base and lookup entries,
        # PE32+ 8-byte ones.
        magic = self.u16(optional)
        if magic == 0x10B:
            self.image_base = self.u32(optional + 28)
            self.entry, directories = "<I", optional + 92
        elif magic == 0x20B:
            self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
            self.entry, directories = "<Q", optional + 108
        else:
            raise ValueError("neither PE32 nor PE32+")
        self.directories = [struct.unpack_from("<II", data, directories + 4 + 8 * i)
                            for i in range(self.u32(directories))]
        # Each section: its address and size in memory, and where it is in the file.
        self.sections = [struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
                         for i in range(sections)]
        self.imports = list(self.read_imports())
        self.exports = self.read_exports()

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva):
        for size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def directory(self, index):
        """The file offset of data directory INDEX, or None when the file has none."""
        if index < len(self.directories) and self.directories[index][0]:
            return self.offset(self.directories[index][0])
        return None

    def names(self, rva):
        """The functions of one DLL's lookup table: names, or '#N' for ordinal N."""
        size = struct.calcsize(self.entry)
        while entry := struct.unpack_from(self.entry, self.data, self.offset(rva))[0]:
            ordinal = entry >> (8 * size - 1)
            yield f"#{entry & 0xFFFF}" if ordinal else self.string((entry & 0x7FFFFFFF) + 2)
            rva += size

    def read_imports(self):
        """(dll, function) for every import, the delay-loaded ones too."""
        at = self.directory(1)
        while at is not None and any(fields := struct.unpack_from("<IIIII", self.data, at)):
            lookup, _, _, name, address_table = fields
            yield from ((self.string(name), f) for f in self.names(lookup or address_table))
            at += 20
        at = self.directory(13)
        while at is not None and any(fields := struct.unpack_from("<8I", self.data, at)):
            attributes, name, _, _, lookup = fields[:5]
            # Attribute bit 0 clear: the old layout, with addresses in place of RVAs.
            base = 0 if attributes & 1 else self.image_base
            yield from ((self.string(name - base), f) for f in self.names(lookup - base))
            at += 32

    def read_exports(self):
        """The names and '#N' ordinals this file exports."""
        at = self.directory(0)
        if at is None:
            return set()
        base, functions, names, _, name_table = struct.unpack_from("<5I", self.data, at + 16)
        return ({f"#{base + i}" for i in range(functions)}
                | {self.string(self.u32(self.offset(name_table + 4 * i))) for i in range(names)})


def load_table(path):
    """{(dll in lower case, function): version}; function '*' stands for all of a DLL's."""
    table = {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or fields[2] not in VERSIONS:
            raise SystemExit(f"{path}:{number}: not 'dll<TAB>function<TAB>version': {line!r}")
        key = (fields[0].lower(), fields[1])
        if key in table:
            raise SystemExit(f"{path}:{number}: {fields[0]} {fields[1]} is in the table twice")
        table[key] = fields[2]
    return table


def look_up(table, dll, function):
    """The table's version for an import, and the row that gives it when that row is not
    the function's own; None when the table does not know the import."""
    dll = dll.lower()
    if (dll, function) in table:
        return table[dll, function], ""
    for (pattern, name), version in table.items():
        if name == "*" and fnmatch.fnmatchcase(dll, pattern):
            return version, f" (table: every function of {pattern})"
    return None


def check(zip_path, table, windows, machine, one_file=None):
    """Prints what each file needs; returns the number of faults: files for another
    processor than MACHINE (None: any), imports newer than WINDOWS (None: report only),
    imports the table does not know, imports a DLL of the zip does not export, and program
    files but ONE_FILE (a name in the zip's folder; None: any number)."""
    files = {}
    with zipfile.ZipFile(zip_path) as archive:
        for name in archive.namelist():
            if name.lower().endswith((".exe", ".dll")):
                try:
                    files[name] = PE(archive.read(name))
                except (ValueError, struct.error) as error:
                    raise SystemExit(f"{zip_path}: {name}: {error}")
    # Windows looks for a program's DLLs in the program's folder first.
    folders = {posixpath.dirname(name) for name in files if name.lower().endswith(".exe")}
    shipped = {posixpath.basename(name).lower(): pe for name, pe in files.items()
               if posixpath.dirname(name) in folders}
    faults = 0
    for name in sorted(files):
        if one_file is not None and name.split("/", 1)[-1] != one_file:
            print(f"{name}: a program file beside {one_file}, which is to be the only one")
            faults += 1
    for name, pe in sorted(files.items()):
        if machine is not None and pe.machine != MACHINES[machine]:
            built_for = {code: key for key, code in MACHINES.items()}.get(pe.machine)
            print(f"{name}: built for {built_for or hex(pe.machine)}, not {machine}")
            faults += 1
        needs = {}
        for dll, function in pe.imports:
            if dll.lower() in shipped:
                if function not in shipped[dll.lower()].exports:
                    print(f"{name}: {dll} {function}: the zip's {dll} does not export it")
                    faults += 1
                continue
            found = look_up(table, dll, function)
            if found is None:
                print(f"{name}: {dll} {function}: the table does not know it"
                      " (add it to windows-imports.tsv with its first Windows version)")
                faults += 1
                continue
            version, row = found
            needs.setdefault(version, []).append(f"{dll} {function}")
            if windows is not None and VERSIONS.index(version) > VERSIONS.index(windows):
                print(f"{name}: {dll} {function} needs Windows {version}{row},"
                      f" newer than Windows {windows}")
                faults += 1
        if windows is None and needs:
            # The imports that need the latest version; none for the oldest, which all have.
            latest = max(needs, key=VERSIONS.index)
            which = "" if latest == VERSIONS[0] else ": " + ", ".join(sorted(set(needs[latest])))
            print(f"{name}: Windows {latest}{which}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--windows", choices=VERSIONS, help="the oldest Windows the zip is for")
    mode.add_argument("--report", action="store_true",
                      help="print the latest Windows version each file needs")
    parser.add_argument("--machine", choices=MACHINES,
                        help="the processor every file must be built for")
    parser.add_argument("--one-file", metavar="NAME",
                        help="the zip's only program file, in its folder (kestrune.exe)")
    parser.add_argument("--table", default=Path(__file__).with_name("windows-imports.tsv"))
    parser.add_argument("zip")
    args = parser.parse_args()
    faults = check(args.zip, load_table(args.table), args.windows, args.machine, args.one_file)
    if faults:
        print(f"{args.zip}: {faults} import(s) fail", file=sys.stderr)
        return 1
    print(f"{args.zip}: every import checked"
          + (f", none newer than Windows {args.windows}" if args.windows else "")
          + (f", every file built for {args.machine}" if args.machine else "")
          + (f", {args.one_file} the only program file" if args.one_file else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
