#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that a portable Windows zip says under which licence each program file it holds
is given out: licenses/NOTICE.txt names every .exe and .dll, and every licence file that
NOTICE.txt and Qt's notice (NOTICE-Qt.txt) refer to is in licenses/.

  notices.py ZIP
"""
import posixpath
import re
import sys
import zipfile

# How the notices refer to a licence file: "(GPL-3.0-or-later.txt)", "see NOTICE-Qt.txt",
# "its licences: PACKAGE-copyright.txt"; and Qt's "Licence: ID (FILE, FILE)".
NAMED_FILE = re.compile(r"[\w.+-]+\.txt")
QT_LICENCE = re.compile(r"^  Licence: .*\(([^()]+)\)$", re.M)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with zipfile.ZipFile(sys.argv[1]) as archive:
        names = archive.namelist()
        top = names[0].split("/")[0]
        licences = {name[len(top) + len("/licenses/"):] for name in names
                    if name.startswith(f"{top}/licenses/")}

        def text(name):
            if name not in licences:
                sys.exit(f"notices.py: {sys.argv[1]} has no licenses/{name}")
            return archive.read(f"{top}/licenses/{name}").decode("utf-8")

        notice = text("NOTICE.txt")
        qt_notice = text("NOTICE-Qt.txt")

    problems = []
    for name in names:
        if name.endswith((".exe", ".dll")) and posixpath.basename(name) not in notice:
            problems.append(f"{name} is named in no notice")
    referred = set(NAMED_FILE.findall(notice))
    for files in QT_LICENCE.findall(qt_notice):
        referred.update(file.strip() for file in files.split(","))
    problems += [f"a notice refers to licenses/{name}, which is missing"
                 for name in sorted(referred - licences)]
    for problem in problems:
        print(f"notices.py: {sys.argv[1]}: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"{sys.argv[1]}: every program file has its notice, "
          f"{len(referred)} licence files referred to")


if __name__ == "__main__":
    main()
