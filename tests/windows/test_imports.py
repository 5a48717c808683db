#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Tests imports.py on zips of small PE32+ and PE32 files written here, each with the
imports of one case: Windows 7's functions pass; a Windows 8 function, the Universal CRT, a
function or DLL the table does not know, an import a shipped DLL does not export and a file
built for the other processor fail, whether imported by name, by ordinal or delay-loaded,
from the program, a DLL beside it or a plugin, in a 64-bit or a 32-bit file; and a program
that is to be one file fails with any other program file in the zip.
Runs imports.py as test-windows.sh does, with the project's table.
    test_imports.py
"""
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

IMPORTS = Path(__file__).with_name("imports.py")


def pe_file(imports=(), delayed=(), exports=(), bits=64):
    """A 64-bit (PE32+) or 32-bit (PE32) PE file with one section at RVA 0x1000 holding its
    import directory (imports: (dll, [function or '#ordinal'])), delay-load import directory
    (delayed, the same) and export directory (exports: names)."""
    section = bytearray()
    entry = "Q" if bits == 64 else "I"

    def put(data):
        rva = 0x1000 + len(section)
        section.extend(data + bytes(-len(data) % 8))
        return rva

    def lookup_table(functions):
        entries = [1 << (bits - 1) | int(f[1:]) if f.startswith("#")
                   else put(b"\0\0" + f.encode() + b"\0") for f in functions]
        return put(struct.pack(f"<{len(entries) + 1}{entry}", *entries, 0))

    # Each directory: its RVA, and its size as the rest of the section.
    directories = {}
    descriptors = b"".join(struct.pack("<5I", lookup_table(functions), 0, 0,
                                       put(dll.encode() + b"\0"), lookup_table(functions))
                           for dll, functions in imports)
    directories[1] = put(descriptors + bytes(20))
    if delayed:
        descriptors = b"".join(struct.pack("<8I", 1, put(dll.encode() + b"\0"), put(bytes(8)),
                                           lookup_table(functions), lookup_table(functions),
                                           0, 0, 0)
                               for dll, functions in delayed)
        directories[13] = put(descriptors + bytes(32))
    if exports:
        names = sorted(exports)
        directories[0] = at = put(bytes(40))
        # Every function's code at the section's start: none is a forwarder.
        struct.pack_into("<12x7I", section, at - 0x1000, put(b"fixture.dll\0"), 1, len(names),
                         len(names), put(struct.pack(f"<{len(names)}I", *[0x1000] * len(names))),
                         put(struct.pack(f"<{len(names)}I",
                                         *[put(name.encode() + b"\0") for name in names])),
                         put(struct.pack(f"<{len(names)}H", *range(len(names)))))

    headers = bytearray(0x200)
    headers[0:2] = b"MZ"
    struct.pack_into("<I", headers, 0x3C, 0x40)
    # COFF header: x86-64 or x86, one section, the optional header, an executable image.
    machine, optional_size, magic, count = ((0x8664, 240, 0x20B, 108) if bits == 64
                                            else (0x14C, 224, 0x10B, 92))
    struct.pack_into("<4sHHIIIHH", headers, 0x40, b"PE\0\0", machine, 1, 0, 0, 0,
                     optional_size, 0x22)
    optional = 0x58
    struct.pack_into("<H", headers, optional, magic)
    if bits == 64:
        struct.pack_into("<QII", headers, optional + 24, 0x140000000, 0x1000, 0x200)
    else:
        struct.pack_into("<III", headers, optional + 28, 0x400000, 0x1000, 0x200)
    struct.pack_into("<II", headers, optional + 56, 0x1000 + len(section) + 0xFFF & ~0xFFF, 0x200)
    struct.pack_into("<I", headers, optional + count, 16)
    for index, rva in directories.items():
        struct.pack_into("<II", headers, optional + count + 4 + 8 * index, rva,
                         0x1000 + len(section) - rva)
    raw = section + bytes(-len(section) % 0x200)
    struct.pack_into("<8sIIII12xI", headers, optional + optional_size, b".idata", len(section),
                     0x1000, len(raw), 0x200, 0xC0000040)
    return bytes(headers + raw)


WIN7 = ("KERNEL32.dll", ["CloseHandle", "GetTickCount"])  # older than Windows 7
WIN8 = ("KERNEL32.dll", ["GetSystemTimePreciseAsFileTime"])
LIB = ("helper.dll", ["helper_function"])
HELPER = pe_file([WIN7], exports=["helper_function"])

# name: (files of the zip, options, exit status, lines the output must have)
CASES = {
    "Windows 7's functions pass": (
        {"app/app.exe": pe_file([WIN7, ("USER32.dll", ["RegisterTouchWindow"]),
                                 ("msvcrt.dll", ["malloc", "_wfopen"])])},
        ["--windows", "7"], 0, ["none newer than Windows 7"]),
    "DLL names in any case": (
        {"app/app.exe": pe_file([("kernel32.DLL", ["CloseHandle"]), ("HELPER.DLL", ["#1"])]),
         "app/helper.dll": HELPER},
        ["--windows", "7"], 0, []),
    "a Windows 8 function": (
        {"app/app.exe": pe_file([WIN7, WIN8])},
        ["--windows", "7"], 1,
        ["app/app.exe: KERNEL32.dll GetSystemTimePreciseAsFileTime needs Windows 8"]),
    "a Windows 8 function, delay-loaded": (
        {"app/app.exe": pe_file([WIN7], delayed=[WIN8])},
        ["--windows", "7"], 1, ["app/app.exe: KERNEL32.dll GetSystemTimePreciseAsFileTime"]),
    "a Windows 8 API set": (
        {"app/app.exe": pe_file([("api-ms-win-core-synch-l1-2-0.dll", ["WaitOnAddress"])])},
        ["--windows", "7"], 1, ["api-ms-win-core-synch-l1-2-0.dll WaitOnAddress needs Windows 8"]),
    "a Windows 8 function in a DLL the program ships": (
        {"app/app.exe": pe_file([WIN7, LIB]),
         "app/helper.dll": pe_file([WIN8], exports=["helper_function"])},
        ["--windows", "7"], 1, ["app/helper.dll: KERNEL32.dll GetSystemTimePreciseAsFileTime"]),
    "a Windows 8 function in a plugin": (
        {"app/app.exe": pe_file([WIN7]), "app/platforms/plugin.dll": pe_file([WIN8, LIB]),
         "app/helper.dll": HELPER},
        ["--windows", "7"], 1, ["app/platforms/plugin.dll: KERNEL32.dll GetSystemTime"]),
    "the Universal CRT's API sets": (
        {"app/app.exe": pe_file([("api-ms-win-crt-runtime-l1-1-0.dll", ["_initterm"])])},
        ["--windows", "7"], 1,
        ["app/app.exe: api-ms-win-crt-runtime-l1-1-0.dll _initterm needs Windows 10"
         " (table: every function of api-ms-win-crt-*.dll)"]),
    "the Universal CRT's DLL": (
        {"app/app.exe": pe_file([("ucrtbase.dll", ["malloc"])])},
        ["--windows", "7"], 1, ["ucrtbase.dll malloc needs Windows 10"]),
    "a function the table does not know": (
        {"app/app.exe": pe_file([("KERNEL32.dll", ["NoSuchFunction"])])},
        ["--windows", "7"], 1, ["app/app.exe: KERNEL32.dll NoSuchFunction: the table does not know it"]),
    "an ordinal the table does not know": (
        {"app/app.exe": pe_file([("KERNEL32.dll", ["#5"])])},
        ["--windows", "7"], 1, ["KERNEL32.dll #5: the table does not know it"]),
    "a DLL neither the table nor the zip has": (
        {"app/app.exe": pe_file([WIN7, LIB])},
        ["--windows", "7"], 1, ["helper.dll helper_function: the table does not know it"]),
    "a DLL in a folder Windows does not look in": (
        {"app/app.exe": pe_file([LIB]), "app/platforms/helper.dll": HELPER},
        ["--windows", "7"], 1, ["helper.dll helper_function: the table does not know it"]),
    "a function the shipped DLL does not export": (
        {"app/app.exe": pe_file([("helper.dll", ["other_function", "#2"])]),
         "app/helper.dll": HELPER},
        ["--windows", "7"], 1, ["helper.dll other_function: the zip's helper.dll does not export it",
                                "helper.dll #2: the zip's helper.dll does not export it",
                                "2 import(s) fail"]),
    "the report names the latest version and its imports": (
        {"app/app.exe": pe_file([WIN7, WIN8, ("api-ms-win-crt-heap-l1-1-0.dll", ["malloc"])])},
        ["--report"], 0,
        ["app/app.exe: Windows 10: api-ms-win-crt-heap-l1-1-0.dll malloc"]),
    "the report fails on what the table does not know": (
        {"app/app.exe": pe_file([WIN8, ("KERNEL32.dll", ["NoSuchFunction"])])},
        ["--report"], 1, ["KERNEL32.dll NoSuchFunction: the table does not know it"]),
    "a file that is not PE": (
        {"app/app.exe": b"MZ" + bytes(200)},
        ["--windows", "7"], 1, ["app/app.exe: not a PE file"]),
    "a 32-bit program and DLL: by name, by ordinal, delay-loaded": (
        {"app/app.exe": pe_file([WIN7, ("HELPER.DLL", ["#1"])], delayed=[WIN7], bits=32),
         "app/helper.dll": pe_file([WIN7], exports=["helper_function"], bits=32)},
        ["--windows", "7", "--machine", "x86"], 0, ["every file built for x86"]),
    "a Windows 8 function in a 32-bit DLL, delay-loaded": (
        {"app/app.exe": pe_file([WIN7, LIB], bits=32),
         "app/helper.dll": pe_file([WIN7], delayed=[WIN8], exports=["helper_function"], bits=32)},
        ["--windows", "7", "--machine", "x86"], 1,
        ["app/helper.dll: KERNEL32.dll GetSystemTimePreciseAsFileTime needs Windows 8"]),
    "a 64-bit DLL in a 32-bit zip": (
        {"app/app.exe": pe_file([WIN7, LIB], bits=32), "app/helper.dll": HELPER},
        ["--windows", "7", "--machine", "x86"], 1,
        ["app/helper.dll: built for x64, not x86"]),
    "one program file": (
        {"app/app.exe": pe_file([WIN7]), "app/README.txt": b"read me"},
        ["--windows", "7", "--one-file", "app.exe"], 0, ["app.exe the only program file"]),
    "a DLL or a second program beside the one program file": (
        {"app/app.exe": pe_file([WIN7]), "app/helper.dll": HELPER,
         "app/platforms/plugin.dll": HELPER, "app/other.exe": pe_file([WIN7])},
        ["--report", "--one-file", "app.exe"], 1,
        ["app/helper.dll: a program file beside app.exe, which is to be the only one",
         "app/platforms/plugin.dll: a program file beside app.exe",
         "app/other.exe: a program file beside app.exe", "3 import(s) fail"]),
    "a 32-bit plugin in a 64-bit zip": (
        {"app/app.exe": pe_file([WIN7]), "app/styles/style.dll": pe_file([WIN7], bits=32)},
        ["--report", "--machine", "x64"], 1, ["app/styles/style.dll: built for x86, not x64"]),
}


class ImportsTest(unittest.TestCase):
    def test_cases(self):
        for name, (files, options, status, lines) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                zip_path = Path(folder, "fixture.zip")
                with zipfile.ZipFile(zip_path, "w") as archive:
                    for path, data in files.items():
                        archive.writestr(path, data)
                run = subprocess.run([sys.executable, IMPORTS, *options, zip_path],
                                     capture_output=True, text=True, timeout=60)
                output = run.stdout + run.stderr
                self.assertEqual(run.returncode, status, output)
                for line in lines:
                    self.assertIn(line, output)


if __name__ == "__main__":
    unittest.main()
