#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when the Chinese README has fallen behind README.md: when it leaves out a download
# that README.md names in code (in backticks or an indented block: a name ending in .zip,
# .tar.xz or .deb, compared by its file name) or a path of the name list (a name in code that
# holds 名单.txt), or when either README is over 150 lines. The lists are read from README.md
# each time, so that a download added there must be added to README.zh-CN.md too. Two files
# named take the place of the two READMEs, to try the check on a changed copy.
#   scripts/check-readmes.sh [README.md README.zh-CN.md]
set -euo pipefail
"$(dirname "$0")/apt-install.sh" python3
if [ $# -eq 0 ]; then
    cd "$(dirname "$0")/.."
    set -- README.md README.zh-CN.md
elif [ $# -ne 2 ]; then
    echo "usage: scripts/check-readmes.sh [README.md README.zh-CN.md]" >&2
    exit 2
fi

/usr/bin/python3 - "$@" <<'EOF'
import re
import sys

MAX_LINES = 150
DOWNLOAD = re.compile(r".+\.(zip|tar\.xz|deb)")
# A code span: a run of backticks, its text, and a run of as many (CommonMark's rule).
SPAN = re.compile(r"(`+)(.+?)(?<!`)\1(?!`)", re.DOTALL)


def code_words(lines):
    """The whitespace-separated words of a Markdown text's code: its code spans and its
    indented code blocks, which is where the READMEs name files, paths and commands."""
    words, paragraph, in_block = [], [], False
    for line in lines + [""]:
        in_block = line.startswith("    ") and (in_block or not paragraph)
        if in_block:
            words += line.split()
        elif line.strip():
            paragraph.append(line)
        else:
            for span in SPAN.finditer("\n".join(paragraph)):
                words += span.group(2).split()
            paragraph = []
    return words


def named(path):
    """The README's number of lines, the file names of the downloads it names, and the
    paths of the name list it names."""
    with open(path, encoding="utf-8") as readme:
        lines = readme.read().splitlines()
    words = code_words(lines)
    file_names = {re.split(r"[/\\]", word)[-1] for word in words}
    downloads = {name for name in file_names if DOWNLOAD.fullmatch(name)}
    return len(lines), downloads, {word for word in words if "名单.txt" in word}


english, chinese = sys.argv[1:]
failures = []
readmes = {path: named(path) for path in (english, chinese)}
for path, (length, _, _) in readmes.items():
    if length > MAX_LINES:
        failures.append(f"{path} has {length} lines, over {MAX_LINES}: shorten it")
_, downloads, lists = readmes[english]
_, chinese_downloads, chinese_lists = readmes[chinese]
# Were nothing found in README.md, any Chinese README would pass.
if not downloads:
    failures.append(f"{english} names no download (.zip, .tar.xz, .deb) in code: write "
                    "their file names in backticks")
if not lists:
    failures.append(f"{english} names no path of 名单.txt in code: write the name list's "
                    "paths in backticks")
for download in sorted(downloads - chinese_downloads):
    failures.append(f"{chinese} does not name the download {download}, which {english} "
                    "names: add it there, in backticks")
for path in sorted(lists - chinese_lists):
    failures.append(f"{chinese} does not name the name list's path {path}, which "
                    f"{english} names: add it there, in backticks")
for failure in failures:
    print(f"FAIL: {failure}", file=sys.stderr)
if failures:
    sys.exit(1)
print(f"check-readmes: {chinese} names the {len(downloads)} downloads and the {len(lists)} "
      f"name list paths of {english}: {', '.join(sorted(downloads | lists))}")
EOF
