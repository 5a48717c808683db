#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds both Windows programs and their tests (scripts/build-windows.sh: on Qt 6.8 for
# Windows 10 and 11, on Qt 5.15 for Windows 7 and later), checks the imports of every file in
# the zips against the Windows versions each is for, and that each file has its licence
# notice, then runs the tests under Wine: the test suites on Qt's offscreen platform, and the
# program's real window from each zip on a private X server with a window manager, with the
# UI Automation tools built beside the tests. The Windows 7 build runs in a Wine that says it
# is Windows 7.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(wine64 locales unzip python3 xvfb xauth openbox xdotool x11-utils imagemagick
    # the Chinese fonts the program asks for, and DejaVu for the offscreen tests
    fonts-arphic-gkai00mp fonts-arphic-ukai fonts-dejavu-core)
scripts/apt-install.sh "${packages[@]}"
# Wine takes file names in the locale's character set: the tests' Chinese Windows needs the
# Chinese UTF-8 locale, or no file named 名单.txt could be made.
if ! locale -a | grep -qx 'zh_CN.utf8'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

scripts/build-windows.sh
python3 tests/windows/test_imports.py
python3 tests/windows/imports.py --report build/windows/kestrune-windows-x86_64.zip
python3 tests/windows/imports.py --windows 7 build/windows7/kestrune-windows7-x86_64.zip
for zip in build/windows/kestrune-windows-x86_64.zip build/windows7/kestrune-windows7-x86_64.zip; do
    python3 tests/windows/notices.py "$zip"
done
for build in build/windows build/windows7; do
    ctest --test-dir "$build/cmake" --output-on-failure
done
tests/windows/window-test.sh build/windows/kestrune-windows-x86_64.zip \
    build/windows/cmake/tests/windows/uia
tests/windows/window-test.sh build/windows7/kestrune-windows7-x86_64.zip \
    build/windows7/cmake/tests/windows/uia
