#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program of this project under Wine, as on a Chinese Windows 10 (or 7, with
# --windows 7): ANSI code page 936, in a Wine prefix of the project's own for that version
# that is made once and kept. The CTest emulator of the Windows builds, and the Windows window
# test, start programs through it.
#   scripts/wine-run.sh [--windows 10 | 7] PROGRAM.exe [ARGUMENTS...]
#   scripts/wine-run.sh [--windows 10 | 7] --kept-prefix    prints where that prefix is kept
#   scripts/wine-run.sh --machine PROGRAM.exe                prints x86 or x64
# Without --windows, KESTRUNE_WINDOWS (10 or 7) chooses, and 10 without it.
# KESTRUNE_WINE names the folder of the Wine that runs it (its wine64 and wineserver):
# Debian's, /usr/lib/wine, without it. Debian's runs 64-bit programs only here; 32-bit ones
# need the project's own Wine in its new WoW64 mode (scripts/cached-build.sh wine, whose
# bin/ folder that is), which keeps prefixes of its own for each build of it.
# Wine hands the program none of this shell's variables, so the few Qt needs are set inside
# Windows' own command interpreter: Qt's messages and test results to standard error (with
# no console, Qt would send them to the debugger), and the Kai fonts for the offscreen
# platform, which reads fonts from one folder only.
set -euo pipefail

# The processor a Windows program is for, from its PE header's machine field.
machine() {
    case $(od -An -tx1 -j "$(($(od -An -tu4 -j60 -N4 "$1")))" -N6 "$1" | tr -d ' ') in
        504500004c01) echo x86 ;;
        504500006486) echo x64 ;;
        *) echo "wine-run.sh: $1 is not a Windows program for x86 or x64" >&2; return 2 ;;
    esac
}
if [ "${1:-}" = --machine ]; then
    machine "$2"
    exit
fi

windows=${KESTRUNE_WINDOWS:-10}
while true; do
    case ${1:-} in
        --windows) windows=$2; shift 2 ;;
        *) break ;;
    esac
done
case $windows in
    10) version=win10 prefix_name=wine-prefix ;;
    7) version=win7 prefix_name=wine-prefix-win7 ;;
    *) echo "wine-run.sh: --windows 10 or 7, not $windows" >&2; exit 2 ;;
esac
wine_dir=${KESTRUNE_WINE:-/usr/lib/wine}
# The project's Wine: named by its build (its folder's name), which made the prefix.
[ -z "${KESTRUNE_WINE:-}" ] || prefix_name=$(basename "$(dirname "$wine_dir")")-$prefix_name
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
if [ "${1:-}" = --kept-prefix ]; then
    echo "$cache/$prefix_name"
    exit 0
fi
program=$1
shift
# A 32-bit program under Debian's Wine would fail to start with a message that does not say
# why.
if [ -z "${KESTRUNE_WINE:-}" ] && [ "$(machine "$program")" = x86 ]; then
    echo "wine-run.sh: $program is a 32-bit program: set KESTRUNE_WINE to the folder of a" \
        "Wine that runs them (scripts/cached-build.sh wine)" >&2
    exit 2
fi

# Without address randomisation: Debian's Wine has no preloader to keep free the addresses it
# needs, and the kernel starts a process's heap anywhere in the gigabyte above the loader, now
# and then (1 start in 6,000 here) where Wine maps its shared user data: that process fails
# to start ("failed to map the shared user data"). Unrandomised, the heap starts right after
# the loader.
wine=(setarch -R "$wine_dir/wine64")
export WINEPREFIX=${KESTRUNE_WINEPREFIX:-$cache/$prefix_name}
# Wine's own messages are off unless the caller chooses some (the window test: its errors).
export WINEDEBUG=${WINEDEBUG:--all}
# Wine takes the system's language, and with it the ANSI code page, from the locale names.
chinese=(env LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
fonts=$WINEPREFIX-fonts

if [ ! -f "$WINEPREFIX/.kestrune-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.kestrune-ready" ]; then
            timeout 300 "${chinese[@]}" "${wine[@]}" wineboot -i >/dev/null 2>&1
            # The version the program reads; Wine has every version's functions whatever it says.
            timeout 60 "${chinese[@]}" "${wine[@]}" reg add 'HKCU\Software\Wine' /v Version \
                /d "$version" /f >/dev/null 2>&1
            timeout 60 "$wine_dir/wineserver" -w
            mkdir -p "$fonts"
            # The Kai faces, and DejaVu Sans for Latin, Hebrew, Arabic and emoji.
            ln -sf /usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf \
                /usr/share/fonts/truetype/arphic/ukai.ttc \
                /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
            touch "$WINEPREFIX/.kestrune-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# The command goes to cmd as separate words: Wine would escape quotes inside one word. So
# no path or argument may hold a space.
windows() { printf 'Z:%s' "${1//\//\\}"; }
command=(set "QT_FORCE_STDERR_LOGGING=1&&" set "QT_QPA_FONTDIR=$(windows "$fonts")&&")
command+=("$(windows "$(realpath "$program")")" "$@")
for word in "${command[@]}"; do
    case $word in *' '*) echo "wine-run.sh: no spaces allowed: '$word'" >&2; exit 2 ;; esac
done
exec "${chinese[@]}" "${wine[@]}" cmd /c "${command[@]}"
