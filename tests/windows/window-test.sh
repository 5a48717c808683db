#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real-window test of the portable Windows program: runs kestrune.exe under Wine (as on a
# Chinese Windows, scripts/wine-run.sh) on a private Xvfb with openbox and checks the window,
# its title, the spin, the error box for a missing list, lists in several encodings, what a
# screen reader is told of each draw and the window under display scaling (window_test.py
# beside this script).
#   tests/windows/window-test.sh ZIP_OR_FOLDER [UIA_TOOLS]
# ZIP_OR_FOLDER: build/windows/kestrune-windows-x86_64.zip or a folder like build/windows/kestrune/
# (a folder holding a Linux kestrune instead runs that, without Wine).
# UIA_TOOLS: the build folder of tests/windows/uia, build/windows/cmake/tests/windows/uia (the
# recording uiautomationcore.dll and uiaclient.exe); without it the screen reader's case is
# skipped. The legacy build (build/windows7/, on Qt 5.15, the 32-bit one) runs in a Wine that
# says it is Windows 7 (scripts/wine-run.sh --windows 7) unless KESTRUNE_WINDOWS says
# otherwise; a 32-bit program needs KESTRUNE_WINE, as scripts/wine-run.sh says.
# Wine runs in a private copy of the cached prefix unless KESTRUNE_WINEPREFIX is set: one
# wineserver per prefix holds one X display, and the "wineserver -k" at the end must not end
# other people's Wine programs. KESTRUNE_WINDOW_TEST_SCREENSHOT=FILE.png saves the window as
# first shown, and beside it FILE-200.png and FILE-150.png the window under display scaling;
# KESTRUNE_WINDOW_TEST_KEEP=1 keeps logs and captures of a failed run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 ZIP_OR_FOLDER [UIA_TOOLS]" >&2; exit 2; }
input=$(realpath "$1") || exit 2
tools=()
[ $# -eq 1 ] || tools=("$(realpath "$2")") || exit 2

work=$(mktemp -d)
wineprefix=
wineserver=${KESTRUNE_WINE:-/usr/lib/wine}/wineserver
stop_wine() {
    [ -n "$wineprefix" ] || return 0
    WINEPREFIX=$wineprefix timeout 20 "$wineserver" -k 2>/dev/null
    WINEPREFIX=$wineprefix timeout 20 "$wineserver" -w 2>/dev/null
    return 0
}
trap 'stop_wine; rm -rf "$work"' EXIT

if [ -f "$input" ]; then
    unzip -q "$input" -d "$work/unpacked" || { echo "cannot unpack $input" >&2; exit 2; }
    exe=$(find "$work/unpacked" -maxdepth 2 -name kestrune.exe | head -n1)
    [ -n "$exe" ] || { echo "no kestrune.exe in $input" >&2; exit 2; }
    folder=$(dirname "$exe")
else
    folder=$input
fi

if [ -f "$folder/kestrune.exe" ]; then
    if [ "$("$root/scripts/wine-run.sh" --machine "$folder/kestrune.exe")" = x86 ]; then
        export KESTRUNE_WINDOWS=${KESTRUNE_WINDOWS:-7}
    fi
    cached=$("$root/scripts/wine-run.sh" --kept-prefix)
    if [ -n "${KESTRUNE_WINEPREFIX:-}" ]; then
        wineprefix=$KESTRUNE_WINEPREFIX
    else
        wineprefix=$work/wine-prefix
        # wine-run.sh makes the prefix itself when there is no ready one to copy.
        if [ -f "$cached/.kestrune-ready" ]; then
            cp -a "$cached" "$wineprefix" || exit 2
            # wine-run.sh keeps the fonts of Qt's offscreen platform beside the prefix.
            [ ! -d "$cached-fonts" ] || cp -a "$cached-fonts" "$wineprefix-fonts"
        fi
        export KESTRUNE_WINEPREFIX=$wineprefix
    fi
elif [ ! -x "$folder/kestrune" ]; then
    echo "neither kestrune.exe nor kestrune in $folder" >&2
    exit 2
fi

# Wine is stopped while the X server still runs, so that none of its processes hangs on it.
# shellcheck disable=SC2016  # the inner script expands its own arguments
"$root/tests/xvfb-run.sh" bash -c '
    wineprefix=$1 wineserver=$2
    shift 2
    timeout 1200 /usr/bin/python3 "$@"; rc=$?
    [ -z "$wineprefix" ] || WINEPREFIX=$wineprefix timeout 20 "$wineserver" -k 2>/dev/null
    exit $rc' window-test "$wineprefix" "$wineserver" "$here/window_test.py" "$folder" "${tools[@]}"
