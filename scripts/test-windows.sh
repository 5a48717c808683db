#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Windows programs and their tests (scripts/build-windows.sh: on Qt 6.8 for
# Windows 10 and 11, on Qt 5.15 for Windows 7 and later), checks the imports of every file in
# each zip against the Windows versions it is for, and that each file has its licence
# notice, then runs the tests under Wine: the test suites on Qt's offscreen platform, and the
# program's real window from the zip on a private X server with a window manager, with the
# UI Automation tools built beside the tests. The Windows 7 build runs in a Wine that says it
# is Windows 7. With --no-build, it tests the builds scripts/build-windows.sh has made.
#   scripts/test-windows.sh [--no-build] [6 | 5]    (both without a number)
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
if [ "${1:-}" = --no-build ]; then
    build=0
    shift
fi
majors=("$@")
[ $# -gt 0 ] || majors=(6 5)
for major in "${majors[@]}"; do
    case $major in
        5 | 6) ;;
        *) echo "usage: test-windows.sh [--no-build] [6 | 5]" >&2; exit 2 ;;
    esac
done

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

[ "$build" -eq 0 ] || scripts/build-windows.sh "${majors[@]}"
python3 tests/windows/test_imports.py
for major in "${majors[@]}"; do
    if [ "$major" = 6 ]; then
        build=build/windows zip=kestrune-windows-x86_64.zip windows=(--report)
    else
        build=build/windows7 zip=kestrune-windows7-x86_64.zip windows=(--windows 7)
    fi
    python3 tests/windows/imports.py "${windows[@]}" "$build/$zip"
    python3 tests/windows/notices.py "$build/$zip"
    ctest --test-dir "$build/cmake" --output-on-failure
    tests/windows/window-test.sh "$build/$zip" "$build/cmake/tests/windows/uia"
done
