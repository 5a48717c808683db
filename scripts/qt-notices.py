#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the licence notices of a Qt build: which third-party code its shipped libraries
(Core, Gui, Widgets, the platform plugin, for Windows the native style, for Linux D-Bus and
xcb support, all linked into the one program file) hold, with versions, licences and
copyrights, and the licence texts themselves.

    qt-notices.py SOURCE BUILD OUT SOURCE_PACKAGE VERSION CHANGE_FILE [Linux]

A component counts when a file it names (its qt_attribution.json's "Files", or any file
of its folder) is a source or header of one of those DLLs in BUILD: Ninja's dependency log
for Qt 6, the compiler's dependency files for Qt 5. OUT gets NOTICE-Qt.txt and the licence
files it names, under licenses/ of the zip."""

import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# The shipped libraries' targets (Qt 6: CMake's; Qt 5: qmake's folders), and the static
# libraries of bundled code linked into them.
NINJA_TARGETS = re.compile(
    r"/(Core|Gui|Widgets|QWindowsIntegrationPlugin|QModernWindowsStylePlugin"
    r"|DBus|XcbQpa(?:Private)?|QXcbIntegrationPlugin|Bundled\w+)\.dir/")
QMAKE_FOLDERS = ("src/corelib", "src/gui", "src/widgets", "src/plugins/platforms/windows",
                 "src/plugins/styles/windowsvista", "src/3rdparty")



def ninja_inputs(build):
    """Every file the shipped targets' objects were compiled from."""
    deps = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    files, counting = set(), False
    for line in deps.splitlines():
        if not line.startswith(" "):
            counting = bool(NINJA_TARGETS.search(line))
        elif counting and line.strip():
            files.add(os.path.normpath(os.path.join(build, line.strip())))
    return files


def make_inputs(build):
    """Every file the shipped folders' objects were compiled from, from the dependency
    files the compiler wrote beside them (-MD)."""
    files = set()
    for folder in QMAKE_FOLDERS:
        for depfile in (build / folder).rglob("*.d"):
            # Relative names are from where make ran: the nearest folder with a Makefile.
            workdir = next(parent for parent in depfile.parents
                           if (parent / "Makefile").exists())
            text = depfile.read_text(errors="replace").split(":", 1)[-1]
            files.update(os.path.normpath(os.path.join(workdir, token))
                         for token in text.replace("\\\n", " ").split())
    return files


def entries(attribution):
    data = json.loads(attribution.read_text(encoding="utf-8"), strict=False)
    return data if isinstance(data, list) else [data]


def is_built(entry, folder, inputs):
    named = entry.get("Files")
    if isinstance(named, str):
        named = named.split()
    if named:
        return any(str(folder / name) in inputs for name in named)
    prefix = str(folder) + os.sep
    return any(path.startswith(prefix) for path in inputs)


def licence_files(entry, folder):
    names = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
    return [folder / name for name in names if name]


def main():
    source, build, out = (Path(arg).resolve() for arg in sys.argv[1:4])
    package, version, change_file = sys.argv[4:7]
    system = sys.argv[7] if len(sys.argv) > 7 else "Windows"
    holder = "kestrune.exe holds" if system == "Windows" else "kestrune holds"
    inputs = ninja_inputs(build) if (build / "build.ninja").exists() else make_inputs(build)
    if not inputs:
        sys.exit("qt-notices.py: no sources found in the build's dependencies")

    components = []
    for attribution in sorted(source.glob("src/**/qt_attribution.json")):
        folder = attribution.parent
        components += [(entry, folder) for entry in entries(attribution)
                       if is_built(entry, folder, inputs)]

    out.mkdir(parents=True, exist_ok=True)
    qt_licences = [path for path in ("LICENSES/LGPL-3.0-only.txt", "LICENSES/GPL-3.0-only.txt",
                                     "LICENSE.LGPL3", "LICENSE.GPL3")
                   if (source / path).exists()]
    copied = {}

    def copy(path, component_id):
        name = f"{component_id}-{path.name}" if component_id else path.name
        if name not in copied:
            shutil.copyfile(path, out / name)
            copied[name] = path
        return name

    lines = [
        f"Qt {version.split('+')[0]} for {system}, as {holder} it",
        "",
        "Qt is licensed under the GNU Lesser General Public License, version 3",
        f"({', '.join(copy(source / path, '') for path in qt_licences)}).",
        f"It was built from the Debian source package {package}, version {version},",
        "which Debian's archives keep (apt-get source "
        f"{package}={version}), with this change:",
        "",
    ]
    lines += [("    " + line).rstrip() for line in Path(change_file).read_text().splitlines()]
    lines += ["", "and the configure options in qt-build-options.txt beside this file.", "",
              "The third-party code it holds:", ""]
    for entry, folder in components:
        files = [copy(path, entry["Id"]) for path in licence_files(entry, folder)
                 if path.exists()]
        copyright_lines = entry.get("Copyright", "")
        if isinstance(copyright_lines, list):
            copyright_lines = "\n".join(copyright_lines)
        lines += [f"{entry.get('Name', entry['Id'])} {entry.get('Version', '')}".rstrip(),
                  f"  Licence: {entry.get('LicenseId') or entry.get('License')}"
                  + (f" ({', '.join(files)})" if files else "")]
        lines += ["  " + line.strip() for line in copyright_lines.splitlines() if line.strip()]
        lines.append("")
    (out / "NOTICE-Qt.txt").write_text("\n".join(lines), encoding="utf-8")
    print(f"{len(components)} components, {len(copied)} licence files")


if __name__ == "__main__":
    main()
