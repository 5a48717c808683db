#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Windows programs and their tests (scripts/build-windows.sh: on Qt 6.8, 64-bit,
# for Windows 10 and 11; on Qt 5.15, 32-bit, for Windows 7 and later), checks the imports of
# every file in each zip against the Windows versions and the processor it is for, and that
# each file has its licence notice, then runs the tests under Wine: the test suites on Qt's
# offscreen platform, and the program's real window from the zip on a private X server with
# a window manager, with the UI Automation tools built beside the tests. The 64-bit build
# runs in Debian's Wine; the 32-bit one in the project's own Wine in its new WoW64 mode
# (scripts/cached-build.sh wine), in a Debian 13 clean room on an older Debian, as a Wine
# that says it is Windows 7 and, for the real window, once more as Windows 10. With
# --no-build, it tests the builds scripts/build-windows.sh has made; --wine-only builds that
# Wine and does nothing else.
#   scripts/test-windows.sh [--no-build] [6 | 5]    (both without a number)
#   scripts/test-windows.sh --wine-only
set -euo pipefail
cd "$(dirname "$0")/.."

debian13() { [ "$(. /etc/os-release && echo "${VERSION_ID:-0}")" -ge 13 ] 2>/dev/null; }

if [ "${1:-}" = --wine-only ]; then
    # The tests of the 32-bit build use this room, so they wait for the build to finish.
    debian13 || exec scripts/clean-room.sh --name trixie-wine --timeout 14400 trixie \
        scripts/test-windows.sh --wine-only
    scripts/cached-build.sh wine >/dev/null
    exit
fi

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
        *) echo "usage: test-windows.sh [--no-build] [6 | 5] | --wine-only" >&2; exit 2 ;;
    esac
done

[ "$build" -eq 0 ] || scripts/build-windows.sh "${majors[@]}"

packages=(locales unzip python3 xvfb xauth openbox xdotool x11-utils imagemagick cmake
    # the Chinese fonts the program asks for, and DejaVu for the offscreen tests
    fonts-arphic-gkai00mp fonts-arphic-ukai fonts-dejavu-core)
setup() {
    scripts/apt-install.sh "$@" "${packages[@]}"
    # Wine takes file names in the locale's character set: the tests' Chinese Windows needs
    # the Chinese UTF-8 locale, or no file named 名单.txt could be made.
    if ! locale -a | grep -qx 'zh_CN.utf8'; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
    fi
}

for major in "${majors[@]}"; do
    if [ "$major" = 6 ]; then
        setup wine64
        build=build/windows zip=kestrune-windows-x86_64.zip
        python3 tests/windows/imports.py --report --machine x64 --one-file kestrune.exe \
            "$build/$zip"
        python3 tests/windows/notices.py "$build/$zip"
        ctest --test-dir "$build/cmake" --output-on-failure
        tests/windows/window-test.sh "$build/$zip" "$build/cmake/tests/windows/uia"
        continue
    fi
    # The project's Wine is built in and for Debian 13.
    if ! debian13; then
        scripts/clean-room.sh --name trixie-wine --timeout 7200 trixie \
            scripts/test-windows.sh --no-build 5
        continue
    fi
    setup
    KESTRUNE_WINE=$(scripts/cached-build.sh wine | tail -n1)/bin
    export KESTRUNE_WINE
    build=build/windows7 zip=kestrune-windows7-32bit.zip
    python3 tests/windows/imports.py --windows 7 --machine x86 --one-file kestrune.exe \
        "$build/$zip"
    python3 tests/windows/notices.py "$build/$zip"
    ctest --test-dir "$build/cmake" --output-on-failure
    tests/windows/window-test.sh "$build/$zip" "$build/cmake/tests/windows/uia"
    # A 32-bit program on 64-bit Windows 10, where the zip's README sends such PCs too.
    KESTRUNE_WINDOWS=10 tests/windows/window-test.sh "$build/$zip" \
        "$build/cmake/tests/windows/uia"
done
